#!/usr/bin/env bash
# Drives the real program on a virtual display as a user would: OK on the About
# window, tick "Spinning 3Dfx logo", Save Settings, Save, then Quit; the batch
# file must hold exactly the bytes the main window showed, and Quit must end it.
set -euo pipefail
. "$(dirname "$0")/clicks.sh"
kelmora=$1
# The main window's caption, with the version the build gives.
mainwindow=$2
work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
cd "$work"

"$kelmora" &
pid=$!

clickon "About Kelmora" push_button OK
clickon "$mainwindow" check_box "Spinning 3Dfx logo"
clickon "$mainwindow" push_button "Save Settings"
clickon "Save settings" push_button Save
xdotool search --sync --onlyvisible --name "^$mainwindow\$" >/dev/null

printf '\r\nSET FX_GLIDE_NO_SPLASH=1\r\nSET SST_GRXCLK=50\r\n' >expected
if ! cmp -s voodoo.bat expected; then
    echo "voodoo.bat holds something else:"; od -c voodoo.bat; exit 1
fi

quitends
