# What the end-to-end checks on a virtual display do to the real program, sourced by them.

# Clicks at a place in a window's client area, in pixels.
clickin() {
    local window
    window=$(xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1)
    xdotool mousemove --window "$window" "$2" "$3" click 1
    sleep 0.3
}

# Quit in the main window, captioned $mainwindow, must end the program started as $pid, soon.
quitends() {
    clickin "$mainwindow" 428 132 # Quit: Command1 in mainfrm.ui, 368,112 121x41
    for _ in $(seq 50); do
        kill -0 "$pid" 2>/dev/null || { wait "$pid"; echo "1 passed, 0 failed"; exit 0; }
        sleep 0.1
    done
    echo "Quit did not end the program"
    exit 1
}
