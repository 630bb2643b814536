#!/usr/bin/env bash
# The README's command-line examples, pasted in order into an empty folder as a
# reader would, with the program built on the PATH as kelmora: each runs, on the
# files an earlier one made, and the console example prints what it shows.
set -euo pipefail
readme=$1
program=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
ln -s "$program" "$work/bin/kelmora"
section=$(sed -n '/^## From the command line$/,/^## /p' "$readme")
examples=$(awk '/^```sh$/ { inside = 1; next } /^```$/ { inside = 0 } inside' <<<"$section")
cd "$work"
PATH=$work/bin:$PATH HOME=$work bash -euo pipefail -c "$examples" >/dev/null 2>&1 ||
    { echo "the README's examples stop with an error:"; echo "$examples"; exit 1; }
# Each console example: the command after "$ ", then what it prints.
awk '/^```console$/ { inside = 1; next } /^```$/ { inside = 0 } inside' <<<"$section" >console
command=$(sed -n 's/^\$ //p' console)
[ -n "$command" ] || { echo "the README shows no console example"; exit 1; }
diff <(grep -v '^\$ ' console) <(PATH=$work/bin:$PATH bash -c "$command" 2>/dev/null | tr -d '\r') ||
    { echo "\"$command\" prints something else than the README shows (< README, > program)"; exit 1; }
echo "The README's examples ran in order, and \"$command\" printed what the README shows."
