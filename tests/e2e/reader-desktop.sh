#!/usr/bin/env bash
# Runs a command on the desktop a blind user has, for a screen reader the command starts: a virtual X display with
# openbox (without a window manager Orca loses the keyboard once a window closes), a D-Bus session of its own, in
# which the accessibility bus starts when first asked for, and a speech-dispatcher whose one voice writes each
# utterance into the file SPOKEN. A home of its own keeps every setting at its default. DISPLAY and the session
# are handed on; everything started here is stopped when the command ends.
set -euo pipefail
scratch=$(mktemp -d)
started=()
stop() {
    local pid
    for ((at = ${#started[@]} - 1; at >= 0; at--)); do
        pid=${started[at]}
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$scratch"
}
trap stop EXIT

export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/config XDG_DATA_HOME=$scratch/data XDG_CACHE_HOME=$scratch/cache
export XDG_RUNTIME_DIR=$scratch/runtime GSETTINGS_BACKEND=memory
mkdir -p "$HOME" "$XDG_CONFIG_HOME/speech-dispatcher/modules" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export SPOKEN=$scratch/spoken.txt
: >"$SPOKEN"

# Waits up to five seconds for a condition, while the process `pid` lives.
waitfor() {
    local pid=$1
    shift
    for _ in $(seq 50); do
        "$@" && return 0
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

exec 3>"$scratch/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$scratch/xvfb.log" 2>&1 &
started+=($!)
exec 3>&-
waitfor "${started[-1]}" test -s "$scratch/display" || { echo "Xvfb did not start:"; cat "$scratch/xvfb.log"; exit 1; }
export DISPLAY=:$(cat "$scratch/display")

dbus-daemon --session --nofork --nopidfile --address="unix:path=$XDG_RUNTIME_DIR/bus" >"$scratch/dbus.log" 2>&1 &
started+=($!)
export DBUS_SESSION_BUS_ADDRESS=unix:path=$XDG_RUNTIME_DIR/bus
waitfor "${started[-1]}" test -S "$XDG_RUNTIME_DIR/bus" || { echo "D-Bus did not start:"; cat "$scratch/dbus.log"; exit 1; }

openbox --sm-disable >"$scratch/openbox.log" 2>&1 &
started+=($!)

# The voice: speech-dispatcher's generic module, whose synthesis is a line appended to the file.
cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<EOF
AddModule "file" "sd_generic" "$XDG_CONFIG_HOME/speech-dispatcher/modules/file.conf"
DefaultModule file
DefaultLanguage "en"
AudioOutputMethod "alsa"
EOF
# The module opens a sound device all the same: ALSA's null device, which takes everything and plays nothing.
echo 'pcm.!default { type null }' >"$HOME/.asoundrc"
cat >"$XDG_CONFIG_HOME/speech-dispatcher/modules/file.conf" <<EOF
GenericExecuteSynth "printf '%s\\\\n' \\'\$DATA\\' >>$SPOKEN"
GenericLanguage "en" "en" "utf-8"
AddVoice "en" "MALE1" "file"
EOF
speech-dispatcher --run-single --timeout 0 --config-dir "$XDG_CONFIG_HOME/speech-dispatcher" \
    --log-dir "$scratch" >"$scratch/speechd.log" 2>&1 &
started+=($!)
waitfor "${started[-1]}" test -S "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock" ||
    { echo "speech-dispatcher did not start:"; cat "$scratch/speechd.log"; exit 1; }

"$@"
