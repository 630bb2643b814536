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

clickin "About Kelmora" 196 324    # OK: Command1 in aboutfrm.ui, 120,304 153x41
clickin "$mainwindow" 30 40       # Spinning 3Dfx logo: spinnchk in mainfrm.ui, 16,24 129x17 in stdfrm at 8,8
clickin "$mainwindow" 92 316      # Save Settings: Command2 in mainfrm.ui, 24,24 121x41 in Frame3 at 8,272
clickin "Save settings" 388 284    # Save: Command2 in savefrm.ui, 336,264 105x41
xdotool search --sync --onlyvisible --name "^$mainwindow\$" >/dev/null

printf '\r\nSET FX_GLIDE_NO_SPLASH=1\r\nSET SST_GRXCLK=50\r\n' >expected
if ! cmp -s voodoo.bat expected; then
    echo "voodoo.bat holds something else:"; od -c voodoo.bat; exit 1
fi

quitends
