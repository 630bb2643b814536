"""What the end-to-end scripts ask of the program's accessibility tree over
AT-SPI: its windows by caption and its controls by what a screen reader hears
for them. `running` tells, when called, whether the program still runs."""
import sys
import time

import pyatspi

WAIT = 15


def waitfor(what, find, running):
    end = time.monotonic() + WAIT
    while time.monotonic() < end:
        if not running():
            sys.exit(f"the program ended while waiting for {what}")
        found = find()
        if found is not None:
            return found
        time.sleep(0.1)
    sys.exit(f"no {what} after {WAIT} s")


def application(pid, running):
    def find():
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == pid:
                return app
        return None
    return waitfor("program on the accessibility bus", find, running)


def showing(accessible):
    return accessible.getState().contains(pyatspi.STATE_SHOWING)


def window(app, title, running):
    """The program's window captioned `title`, once it is on screen."""
    return waitfor(f'window "{title}"', lambda: next(
        (w for w in app if w is not None and w.name == title and showing(w)), None), running)


def control(within, role, name):
    found = pyatspi.findDescendant(within, lambda a: a.getRole() == role and a.name == name)
    if found is None:
        sys.exit(f'no {role} "{name}" in "{within.name}"')
    return found
