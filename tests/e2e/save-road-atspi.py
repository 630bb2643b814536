#!/usr/bin/python3
"""Drives the real program through its accessibility tree, as a screen reader
user would, where no pointer or key can be sent to it (Wayland): OK on the
About window, tick "Spinning 3Dfx logo", Save Settings, Save, then Quit. The
batch file must hold exactly the bytes of that choice, and Quit must end the
program. Every control is found by what a screen reader hears for it.

Usage: save-road-atspi.py PROGRAM MAIN_WINDOW_CAPTION, in a D-Bus session."""
import os
import shutil
import subprocess
import sys
import tempfile

import pyatspi

from atspitree import application, control, window

EXPECTED = b"\r\nSET FX_GLIDE_NO_SPLASH=1\r\nSET SST_GRXCLK=50\r\n"


def act(accessible, action):
    actions = accessible.queryAction()
    names = [actions.getName(i) for i in range(actions.nActions)]
    if action not in names:
        sys.exit(f'"{accessible.name}" offers {names}, not {action}')
    actions.doAction(names.index(action))


def text(accessible):
    return accessible.queryText().getText(0, -1)


def main():
    work = tempfile.mkdtemp()
    environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    program = subprocess.Popen([os.path.abspath(sys.argv[1])], cwd=work, env=environment)
    try:
        def running():
            return program.poll() is None

        app = application(program.pid, running)

        act(control(window(app, "About Kelmora", running), pyatspi.ROLE_PUSH_BUTTON, "OK"), "Press")
        mainwindow = window(app, sys.argv[2], running)
        logo = control(mainwindow, pyatspi.ROLE_CHECK_BOX, "Spinning 3Dfx logo")
        act(logo, "Toggle")
        if not logo.getState().contains(pyatspi.STATE_CHECKED):
            sys.exit('"Spinning 3Dfx logo" does not say it is ticked')
        act(control(mainwindow, pyatspi.ROLE_PUSH_BUTTON, "Save Settings"), "Press")

        save = window(app, "Save settings", running)
        name = text(control(save, pyatspi.ROLE_TEXT, "File name"))
        if name != "voodoo.bat":
            sys.exit(f'"File name" holds {name!r}')
        button = control(save, pyatspi.ROLE_PUSH_BUTTON, "Save")
        if not button.description.startswith("WARNING!!!"):
            sys.exit(f"Save is heard without the overwrite warning: {button.description!r}")
        act(button, "Press")

        mainwindow = window(app, sys.argv[2], running)
        written = open(os.path.join(work, "voodoo.bat"), "rb").read()
        if written != EXPECTED:
            sys.exit(f"voodoo.bat holds {written!r}, not {EXPECTED!r}")
        shown = text(control(mainwindow, pyatspi.ROLE_TEXT, "Batch file text"))
        if shown.splitlines() != EXPECTED.decode().splitlines():
            sys.exit(f"the main window shows {shown!r}")

        try:
            act(control(mainwindow, pyatspi.ROLE_PUSH_BUTTON, "Quit"), "Press")
        except Exception:
            pass  # The program may end before it answers.
        try:
            program.wait(5)
        except subprocess.TimeoutExpired:
            sys.exit("Quit did not end the program")
        print("1 passed, 0 failed")
    finally:
        if program.poll() is None:
            program.kill()
            program.wait()
        shutil.rmtree(work)


main()
