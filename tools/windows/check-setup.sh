#!/usr/bin/env bash
# Tries Kelmora's Windows installer under Wine, in a Wine prefix of its own, as a user would: installs it silently,
# checks the program, its version details, the Start menu shortcut and the entry in the list of installed programs,
# starts the shortcut to the About window on a virtual display, then uninstalls silently and checks that nothing of
# Kelmora's is left, while a batch file the user saved stays.
set -euo pipefail
setup=$(realpath "$1")
check=$(dirname "$setup")/setup-check
version=$(basename "$setup" | sed -n 's/^kelmora-\(.*\)-windows-x86_64-setup\.exe$/\1/p')

rm -rf "$check"
mkdir -p "$check/home"
# Quiet, making no menu entries of its own, offering no .NET or HTML engine, writing nothing to the user's home.
export WINEPREFIX=$check/wineprefix HOME=$check/home LC_ALL=C.UTF-8 WINEDEBUG=-all
export WINEDLLOVERRIDES=winemenubuilder.exe,mscoree,mshtml=d
# The steps without a window get no display, so they run the same on any machine.
quiet() { env -u DISPLAY -u WAYLAND_DISPLAY wine "$@" </dev/null; }
fail() {
    echo "The installer under Wine: $*" >&2
    exit 1
}
wineserver -k 2>/dev/null || true
quiet wineboot --init
wineserver -w

profile=$(winepath -u "$(quiet cmd /c 'echo %USERPROFILE%' | tr -d '\r')")
profile=${profile%/}
folder=$profile/AppData/Local/Programs/Kelmora
shortcut="$profile/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Kelmora.lnk"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kelmora'
# All of the prefix's own drive but Windows itself and the temporary files.
drive() { (cd "$WINEPREFIX/drive_c" && find . -path ./windows -prune -o -path '*/Temp' -prune -o -print | LC_ALL=C sort); }

# A batch file the user saved before, where Kelmora opens its Save window.
printf '\r\nSET SST_GRXCLK=50\r\n' >"$profile/voodoo.bat"
cp "$profile/voodoo.bat" "$check/voodoo.bat"
drive >"$check/before"

quiet "$setup" /S
wineserver -w
[ -f "$folder/kelmora.exe" ] || fail "no kelmora.exe in $folder"
[ -f "$folder/kelmora.com" ] || fail "no kelmora.com, the console twin, in $folder"
[ -f "$folder/uninstall.exe" ] || fail "no uninstaller in $folder"

# The details Explorer shows, read from the installed program's version resource.
details=$(x86_64-w64-mingw32-windres -i "$folder/kelmora.exe" -O rc)
for value in '"ProductName", "Kelmora"' '"FileDescription", "Kelmora"' "\"FileVersion\", \"$version\"" \
    "\"ProductVersion\", \"$version\"" '"CompanyName", "the Kelmora developers"' '"LegalCopyright", "Copyright '; do
    grep -qF "VALUE $value" <<<"$details" || fail "the program's version details lack $value"
done

# The shortcut starts the installed program in the user's home folder.
[ -f "$shortcut" ] || fail "no Start menu shortcut"
link=$(lnkinfo "$shortcut")
target=$(sed -n 's/^[[:space:]]*Local path[[:space:]]*: //p' <<<"$link")
workdir=$(sed -n 's/^[[:space:]]*Working directory[[:space:]]*: //p' <<<"$link")
[ "$(winepath -u "$target")" = "$folder/kelmora.exe" ] || fail "the shortcut starts $target"
[ "$(winepath -u "$workdir" | sed 's|/$||')" = "$profile" ] || fail "the shortcut works in $workdir"

# The entry in the user's list of installed programs.
entry=$(quiet reg query "$key" | tr -d '\r')
value() { sed -n "s/^[[:space:]]*$1[[:space:]]\+REG_[A-Z_]*[[:space:]]\+//p" <<<"$entry"; }
[ "$(value DisplayName)" = Kelmora ] || fail "listed as '$(value DisplayName)'"
[ "$(value DisplayVersion)" = "$version" ] || fail "listed at version '$(value DisplayVersion)'"
[ "$(value Publisher)" = "the Kelmora developers" ] || fail "listed from '$(value Publisher)'"
[ $(($(value EstimatedSize))) -gt 1000 ] || fail "listed with a size of '$(value EstimatedSize)' KiB"
[ "$(winepath -u "$(value DisplayIcon)")" = "$folder/kelmora.exe" ] || fail "listed with the icon of '$(value DisplayIcon)'"
uninstaller=$(value UninstallString | sed -n 's/^"\(.*\)"$/\1/p')
[ "$(winepath -u "$uninstaller")" = "$folder/uninstall.exe" ] || fail "listed with the uninstaller '$(value UninstallString)'"
[ "$(value QuietUninstallString)" = "\"$uninstaller\" /S" ] || fail "listed with the quiet uninstaller '$(value QuietUninstallString)'"

# Started from its shortcut, as Explorer starts it, Kelmora opens its About window.
export shortcut
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    wine start /unix "$shortcut" </dev/null
    timeout 120 xdotool search --sync --onlyvisible --name "^About Kelmora\$" >/dev/null
    wineserver -k' || fail "the program from the shortcut showed no About window"
wineserver -w

# The uninstaller as the list of installed programs runs it without a window.
quiet "$uninstaller" /S
wineserver -w
if quiet reg query "$key" >/dev/null 2>&1; then fail "the uninstaller left the entry in the list of installed programs"; fi
if ! diff -u "$check/before" <(drive); then fail "the uninstaller left files, or took some (- before, + after)"; fi
cmp -s "$profile/voodoo.bat" "$check/voodoo.bat" || fail "the user's voodoo.bat changed"
echo "The installer under Wine: installed silently, started from its shortcut to the About window, uninstalled silently."
