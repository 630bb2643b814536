#!/usr/bin/env bash
# Starts the real program on a hand-written batch file in another folder, as a
# file manager's "Open with" does, on a virtual display: OK on the About window,
# the message naming the line of Kelmora's it cannot show, Save Settings, Save,
# Quit. The file must then hold the choices the main window showed, the option's
# over the file's, in place of Kelmora's lines, and the user's own lines.
# Started on a folder, it says why it cannot open it, and ends with status 1; so
# too with standard error closed, while the toolkit has a warning to write (no
# XDG_RUNTIME_DIR), which must not go into the display's connection instead.
# The working folder's name is Latin-1, not UTF-8, as on an old DOS disk: the
# Save window opens on the file's folder all the same.
set -euo pipefail
. "$(dirname "$0")/clicks.sh"
kelmora=$1
# The main window's caption, with the version the build gives.
mainwindow=$2
work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
latin1="$work/$(printf 'caf\351')"
mkdir "$latin1"
cd "$latin1"
mkdir games
printf '@echo off\nset sst_grxclk=55\nSet Sst_FastMem=1\nSET SST_GRXCLK=54\nquake\n' >games/quake.bat

env -u XDG_RUNTIME_DIR "$kelmora" games 2>&- &
pid=$!
xdotool search --sync --onlyvisible --name "^Kelmora cannot open the batch file\$" >/dev/null
sleep 0.3
xdotool key Return
status=0
wait "$pid" || status=$?
[ "$status" -eq 1 ] || { echo "started on a folder, the program ended with status $status"; exit 1; }

"$kelmora" games/quake.bat --no-vsync 2>stderr &
pid=$!

clickon "About Kelmora" push_button OK
# The message over the main window has the keyboard; Enter presses its OK.
xdotool search --sync --onlyvisible --name "^Kelmora cannot show every line of its own in " >/dev/null
sleep 0.3
xdotool key Return
sleep 0.3
clickon "$mainwindow" push_button "Save Settings"
clickon "Save settings" push_button Save
xdotool search --sync --onlyvisible --name "^$mainwindow\$" >/dev/null

printf '@echo off\nSET SST_FASTMEM=1\nSET SST_VSYNC=0\nSET SST_GRXCLK=50\nquake\n' >expected
if ! cmp -s games/quake.bat expected; then
    echo "games/quake.bat holds something else:"; od -c games/quake.bat; exit 1
fi
if [ -e voodoo.bat ]; then
    echo "the save went to the working folder, not to the file opened"; exit 1
fi
# The toolkit may add warnings of its own about the session.
if [ "$(grep 'writes' stderr)" != "games/quake.bat:4: SET SST_GRXCLK=54: writes SET SST_GRXCLK=50" ]; then
    echo "standard error holds something else:"; cat stderr; exit 1
fi

quitends
