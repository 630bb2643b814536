#!/usr/bin/env bash
# Runs a command on a Wayland display of its own, as xvfb-run does on X11: Weston's
# headless backend, in a runtime folder of its own (mode 0700, as Wayland wants
# it), with a D-Bus session for the accessibility bus. No X display is handed on,
# so a Qt program runs on Qt's Wayland plugin or not at all.
set -euo pipefail
runtime=$(mktemp -d)
chmod 700 "$runtime"
weston=
stop() {
    if [ -n "$weston" ]; then
        kill "$weston" 2>/dev/null || true
        wait "$weston" 2>/dev/null || true
    fi
    rm -rf "$runtime"
}
trap stop EXIT
export XDG_RUNTIME_DIR=$runtime
socket=wayland-kelmora

weston --backend=headless-backend.so --socket="$socket" --idle-time=0 >"$runtime/weston.log" 2>&1 &
weston=$!
for _ in $(seq 100); do
    [ -S "$runtime/$socket" ] && break
    kill -0 "$weston" 2>/dev/null || break
    sleep 0.1
done
if [ ! -S "$runtime/$socket" ]; then
    echo "Weston did not start:"; cat "$runtime/weston.log"; exit 1
fi

unset DISPLAY
export WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland
dbus-run-session -- "$@"
