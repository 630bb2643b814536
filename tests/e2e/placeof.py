#!/usr/bin/python3
"""Prints where a pointer clicks a control of the running program: the middle
of the control as its extents over AT-SPI place it, on the screen, or in its
window with --in-window. The control is found by its window's caption, its role
(a pyatspi role such as push_button or check_box) and its accessible name.

Usage: placeof.py [--in-window] PID CAPTION ROLE NAME, in the program's D-Bus session."""
import os
import sys

import pyatspi

from atspitree import application, control, window


def main():
    arguments = sys.argv[1:]
    inwindow = arguments[:1] == ["--in-window"]
    if inwindow:
        arguments = arguments[1:]
    pid, caption, role, name = int(arguments[0]), arguments[1], arguments[2], arguments[3]

    def running():
        try:
            os.kill(pid, 0)
            return True
        except ProcessLookupError:
            return False

    app = application(pid, running)
    found = control(window(app, caption, running), getattr(pyatspi, "ROLE_" + role.upper()), name)
    frame = pyatspi.WINDOW_COORDS if inwindow else pyatspi.DESKTOP_COORDS
    box = found.queryComponent().getExtents(frame)
    print(box.x + box.width // 2, box.y + box.height // 2)


main()
