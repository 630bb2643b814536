# What the end-to-end checks on a virtual display do to the real program, started as $pid, sourced by them. The
# program is asked over AT-SPI where its controls are, so it runs in a D-Bus session with its accessibility on.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
e2e=$(dirname "${BASH_SOURCE[0]}")

# Clicks, in its middle, the control of the window captioned $1 that a screen reader knows by the role $2 and the
# name $3.
clickon() {
    local place
    place=$("$e2e/placeof.py" "$pid" "$1" "$2" "$3")
    # shellcheck disable=SC2086 # the two numbers x y
    xdotool mousemove $place click 1
    sleep 0.3
}

# Quit in the main window, captioned $mainwindow, must end the program soon.
quitends() {
    clickon "$mainwindow" push_button Quit
    for _ in $(seq 50); do
        kill -0 "$pid" 2>/dev/null || { wait "$pid"; echo "1 passed, 0 failed"; exit 0; }
        sleep 0.1
    done
    echo "Quit did not end the program"
    exit 1
}
