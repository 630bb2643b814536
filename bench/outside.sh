#!/usr/bin/env bash
# Measures the real program from outside, as the X server sees it, in interleaved
# rounds beside two plain Qt windows built in bench/anchors.cpp: a window of one
# label and a form of 30 controls. Each round starts, in turn:
#   kelmora          About mapped; OK clicked; main window mapped and painted; memory with it open
#   document         the same on a 64 KiB FILE of lines the windows cannot show, each named in the message
#   kelmora --close  About mapped; About closed by its frame; the program exited
#   anchors label    mapped
#   anchors form     mapped; memory with it open
# and the medians and ratios follow.
#
#   bench/outside.sh BUILD_FOLDER [ROUNDS]      (needs a build with KELMORA_BUILD_BENCH=ON)
#
# Runs itself on a virtual display when there is none (xvfb-run).
set -euo pipefail
build=$(cd "${1:?usage: $0 BUILD_FOLDER [ROUNDS]}" && pwd)
rounds=${2:-15}
here=$(cd "$(dirname "$0")" && pwd)

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$build" "$rounds"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
kelmora=$(find "$build" -name kelmora -type f -perm -u+x | head -n 1)
anchors="$build/bench/anchors"
startwatch="$build/bench/startwatch"
cd "$work"
# Where OK is in the About window, asked once of the program's accessibility tree over AT-SPI; the starts measured
# run without it.
ok=$(dbus-run-session -- bash -c 'QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$1" 2>/dev/null & pid=$!
    "$2" --in-window "$pid" "About Kelmora" push_button OK; kill "$pid"' - "$kelmora" "$here/../tests/e2e/placeof.py" \
    2>/dev/null | tail -n 1)
# 2259 pairs of lines make 65,511 bytes, just under the largest file Kelmora reads.
for _ in $(seq 2259); do printf 'SET SST_VSYNC=1\r\necho step\r\n'; done >long.bat
for round in $(seq "$rounds"); do
    echo "kelmora $("$startwatch" --click "${ok/ /,}" -- "$kelmora" 2>/dev/null)"
    echo "document $("$startwatch" --click "${ok/ /,}" -- "$kelmora" "$work/long.bat" 2>/dev/null)"
    echo "closing $("$startwatch" --close -- "$kelmora" 2>/dev/null)"
    echo "label $("$startwatch" -- "$anchors" label 2>/dev/null)"
    echo "form $("$startwatch" -- "$anchors" form 2>/dev/null)"
done | tee "$work/rounds"

median() { # median of the field $2 over the lines of $1
    grep "^$1 " "$work/rounds" | tr ' ' '\n' | sed -n "s/^$2=//p" | sort -g |
        awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'
}
about=$(median kelmora mapped_ms)
label=$(median label mapped_ms)
painted=$(median kelmora click_to_painted_ms)
rss=$(median kelmora rss_kib)
formrss=$(median form rss_kib)
anon=$(median kelmora anon_kib)
formanon=$(median form anon_kib)
echo "medians over $rounds rounds:"
awk -v a="$about" -v l="$label" 'BEGIN {printf "  About mapped %.2f ms, one-label window %.2f ms: %.3fx\n", a, l, a/l}'
echo "  OK to the main window painted: $painted ms"
awk -v d="$(median document click_to_painted_ms)" -v p="$painted" \
    'BEGIN {printf "  the same on a 64 KiB file whose lines the message names: %.2f ms: %.3fx\n", d, d/p}'
echo "  About closed at start to the program exited: $(median closing close_to_exit_ms) ms"
awk -v r="$rss" -v f="$formrss" 'BEGIN {printf "  resident with the main window %d KiB, 30-control form %d KiB: %.3fx\n", r, f, r/f}'
awk -v r="$anon" -v f="$formanon" 'BEGIN {printf "  anonymous with the main window %d KiB, 30-control form %d KiB: %.3fx\n", r, f, r/f}'
