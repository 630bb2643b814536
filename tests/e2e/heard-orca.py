#!/usr/bin/python3
"""Walks every window of the real program with keys alone under Orca, as a blind
user would, and checks what Orca said at each stop against the table below:
what must be heard, and what must not (a focus move that did not happen). Last,
asks every text on screen for its text at each offset, which must answer at once.

The program runs in a mount namespace of its own with a second drive (a memory
disk on /mnt) holding its working folder, so the drive list has a drive to move
to on any machine.

Usage: heard-orca.py PROGRAM, in reader-desktop.sh."""
import os
import re
import subprocess
import sys
import threading
import time
import tty

import pyatspi

from atspitree import application, showing

# Orca's log holds each utterance as SPEECH OUTPUT: 'text' followed by the voice; a text may run over lines.
UTTERANCE = re.compile(r"SPEECH OUTPUT: '(.*?)' ?(\{[^\n]*\})?$", re.S | re.M)
# Key echoes, said for the key itself.
ECHOES = {"tab", "shift", "space", "return", "down", "up", "home", "end", "escape", "delete", "backspace"}
WAIT = 6
QUIET = 0.4

WORK = "/mnt/work"
SAVED = WORK + "/sub/voodoo.bat"

# Each stop: a name, the keys pressed, what must be heard and what must not. The texts are the program's, as
# Orca says them, in the words Orca 43 (Debian 12) and Orca 48 (Debian 13) share.
STOPS = [
    ("About opens", [], ["About Kelmora", "OK button"], []),
    ("About's OK", ["Return"], ["Kelmora 0.98", "Red Gamma check box not checked"], []),
    ("Red Gamma ticked", ["space"], ["checked"], ["not checked"]),
    ("Red Gamma value", ["Tab"], ["Red Gamma value text", "1.2 selected"], ["1. selected", "Red Gamma check box"]),
    ("Green Gamma", ["Tab"], ["Green Gamma check box not checked"], []),
    ("Blue Gamma", ["Tab"], ["Blue Gamma check box not checked"], []),
    ("Set Gamma", ["Tab"], ["Set Gamma check box not checked"], []),
    ("Video refresh rate", ["Tab"], ["Video refresh rate check box not checked"], []),
    ("Video refresh rate ticked", ["space"], ["checked"], ["not checked"]),
    ("Refresh list", ["shift+Tab"], ["combo box", "60Hz", "Video refresh rate"], []),
    # A list's new entry is said as it changes, with the keyboard staying on the list.
    ("Refresh list changed", ["Down"], ["75Hz"], ["check box"]),
    ("Back to the refresh box", ["Tab"], ["Video refresh rate check box checked"], []),
    ("Enable 24bpp", ["Tab"], ["Enable 24bpp check box not checked"], []),
    ("Spinning logo", ["Tab"], ["Spinning 3Dfx logo check box not checked"], []),
    ("Disable textures", ["Tab"], ["Disable textures check box not checked"], []),
    ("Clock list", ["Tab"], ["Overklock the card", "combo box", "50 Mhz Normalt"], []),
    ("Clock list changed", ["Down"], ["51 Mhz"], ["check box", "50 Mhz"]),
    ("Clock list again", ["shift+Tab", "Tab"], ["Overklock the card", "combo box", "51 Mhz"], []),
    ("Fast memory", ["Tab"], ["Fast memory check box not checked"], []),
    ("Fast PCI read", ["Tab"], ["Fast PCI read check box not checked"], []),
    ("Help button", ["Tab"], ["Help button"], []),
    ("Help opens", ["Return"], ["Help Kelmora", "Hints and stuff", "OK button"], []),
    # Orca 43 says the main window again; Orca 48 now and then only the button that has the keyboard there.
    ("Help's OK", ["Return"], ["Help button"], []),
    ("About button", ["Tab"], ["About Kelmora button"], []),
    ("About opens again", ["Return"], ["About Kelmora", "OK button"], []),
    ("About's OK again", ["Return"], ["About Kelmora button"], []),
    ("Quit button", ["Tab"], ["Quit button"], []),
    ("Blurry screen", ["Tab"], ["Blurry screen check box not checked"], []),
    ("Light effects", ["Tab"], ["Light effects check box not checked"], []),
    ("Disable VSync", ["Tab"], ["Disable VSync check box not checked"], []),
    ("3Dfx picture", ["Tab"], ["3Dfx logo image"], []),
    ("Clear Settings", ["Tab"], ["Clear Settings button"], []),
    ("Batch text, empty", ["Tab"], ["Batch file text read only text"], []),
    ("Save Settings", ["Tab"], ["Save Settings button"], []),
    ("Save window opens", ["Return"], ["Save settings", "Files in the open folder", "List with 1 item"], []),
    ("A file picked", ["Down"], ["alpha.bat"], []),
    ("File name", ["Tab"], ["File name text", "alpha.bat selected"], ["alpha.ba selected"]),
    ("Drive list", ["Tab"], ["combo box", "/mnt", "Drive"], []),
    # The keyboard stays on the drive list while the folder list moves to the drive's folder.
    ("Another drive", ["Up"], ["/"], ["Folders", "List with", "/mnt"]),
    # The open folder is said on entry: Orca 43 reads the list's description, Orca 48 the open folder's row.
    ("Folder list on the other drive", ["Tab"], ["Folders", "List with", "/"], []),
    ("Back to the drive list", ["shift+Tab"], ["combo box", "/", "Drive"], []),
    ("The first drive again", ["Down"], ["/mnt"], ["Folders", "List with"]),
    ("Folder list", ["Tab"], ["Folders", "List with 4 items", "work"], []),
    ("A folder highlighted", ["Down"], ["sub"], []),
    ("The folder opened", ["Return"], ["sub"], []),
    ("Back to the file list", ["shift+Tab", "shift+Tab", "shift+Tab"], ["Files in the open folder"], []),
    ("File name again", ["Tab"], ["File name text"], []),
    ("No name", ["ctrl+a", "BackSpace"], [], []),
    ("Cancel", ["Tab", "Tab", "Tab"], ["Cancel button"], []),
    ("Save", ["Tab"], ["Save button", "WARNING!!! Files with the same name"], []),
    ("Save refused", ["Return"], ["Kelmora could not save the settings", "REASON", "OK button"], []),
    ("The message closed", ["Return"], ["Save button"], []),
    ("Named again", ["shift+Tab"] * 4 + list("voodoo") + ["period"] + list("bat"), ["File name text"], []),
    # Orca 43 says the main window again, with where the file was written; Orca 48 goes to its button at once.
    ("Saved", ["Tab"] * 4 + ["Return"], ["Save Settings button"], []),
    ("Batch text, written", ["shift+Tab"], ["Batch file text read only text", "written to " + SAVED], []),
]
# Then each line of the file written, Down by Down.


class Orca:
    """Orca with its defaults, and what it said since the last look. Its debug log goes to a terminal, which
    Python writes line by line; a file would be written in blocks, long after each utterance. Orca refuses to
    start while another Orca of the same user runs anywhere on the machine, so it runs among processes of its
    own (a PID namespace), and all of them end with it."""

    def __init__(self):
        self.master, self.terminal = os.openpty()
        tty.setraw(self.terminal)
        alone = ["unshare", "--pid", "--fork", "--mount-proc", "--kill-child"]
        self.process = subprocess.Popen(alone + ["orca", "--debug-file", os.ttyname(self.terminal)],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.log, self.seen, self.lock = "", 0, threading.Lock()
        threading.Thread(target=self.read, daemon=True).start()
        if "Screen reader on" not in " ".join(self.heard(["Screen reader on"])):
            sys.exit("Orca did not start")

    def read(self):
        while True:
            try:
                data = os.read(self.master, 65536)
            except OSError:
                return
            if not data:
                return
            with self.lock:
                self.log += data.decode("utf-8", errors="replace")

    def stop(self):
        # unshare passes no ending on to Orca; its own end takes Orca and the namespace with it.
        self.process.kill()
        self.process.wait()
        os.close(self.terminal)
        os.close(self.master)
        # Kept where ORCA_LOG names, to see why a stop sounds as it does.
        if "ORCA_LOG" in os.environ:
            with self.lock, open(os.environ["ORCA_LOG"], "w", encoding="utf-8") as kept:
                kept.write(self.log)

    def heard(self, must):
        """Every utterance until all of `must` was said and Orca fell quiet, or WAIT ran out."""
        end = time.monotonic() + WAIT
        quiet, size = time.monotonic(), -1
        while True:
            with self.lock:
                text = self.log
            # Orca 43 says "push button" where Orca 48 says "button".
            said = [u.replace("push button", "button") for u, _ in UTTERANCE.findall(text[self.seen :])
                if u.strip().lower() not in ECHOES]
            if len(text) != size:
                quiet, size = time.monotonic(), len(text)
            whole = " ".join(said)
            if all(m in whole for m in must) and time.monotonic() - quiet >= QUIET or time.monotonic() > end:
                break
            time.sleep(0.05)
        self.seen = len(text)
        return said


def press(key):
    subprocess.run(["xdotool", "key", key], check=True)


def hangs(app):
    """The text fields and boxes on screen that do not answer at once when asked for their text at an offset, by
    every kind of boundary, the very end included, as screen readers ask."""
    hung = []
    for window in app:
        if window is None or not showing(window):
            continue
        for field in texts_in(window):
            text = field.queryText()
            done = threading.Event()

            def ask():
                for offset in range(text.characterCount + 1):
                    for boundary in range(7):
                        text.getTextAtOffset(offset, boundary)
                done.set()

            threading.Thread(target=ask, daemon=True).start()
            if not done.wait(5):
                return hung + [field.name]
    return hung


def reason(app):
    """The reason the failure message gives, its last text."""
    for window in app:
        if window is not None and window.getRole() == pyatspi.ROLE_DIALOG:
            shown = [t.queryText().getText(0, -1) for t in texts_in(window)]
            return shown[-1] if shown else "(no reason shown)"
    return "(no failure message)"


def texts_in(window):
    return pyatspi.findAllDescendants(window, lambda a: "Text" in pyatspi.listInterfaces(a)
        and a.getRole() != pyatspi.ROLE_LABEL)


def main():
    program_path = os.path.abspath(sys.argv[1])
    log = Orca()
    # A memory disk on /mnt, seen by the program alone, holds its working folder: one file to pick, one folder.
    prepare = f"mount -t tmpfs kelmora /mnt && mkdir -p {WORK}/sub && cd {WORK} && : >alpha.bat && exec \"$0\""
    program = subprocess.Popen(["unshare", "--mount", "--propagation", "private", "sh", "-c", prepare, program_path],
        stdin=subprocess.DEVNULL)
    failures, table = [], []
    try:
        app = application(program.pid, lambda: program.poll() is None)
        stops = list(STOPS)
        at = 0
        while at < len(stops):
            name, keys, must, mustnot = stops[at]
            at += 1
            for key in keys:
                press(key)
            must = [reason(app) if m == "REASON" else m for m in must]
            said = log.heard(must)
            whole = " ".join(said)
            missing = [m for m in must if m not in whole]
            false = [m for m in mustnot if m in whole]
            table.append((name, " ".join(keys), said))
            print(f"{name} [{' '.join(keys)}]: {' | '.join(said)}", flush=True)
            if missing or false:
                failures.append(f"{name}: heard {said}; missing {missing}; must not hear {false}")
            if name == "Saved":
                try:
                    with open(f"/proc/{program.pid}/root{SAVED}", "rb") as saved:
                        lines = saved.read().decode("ascii").split("\r\n")[1:]
                except OSError as error:
                    sys.exit(f"nothing written: {error}")
                stops[at + 1 : at + 1] = [(f"Batch line {n}", ["Down"], [line], []) for n, line in
                    enumerate(lines, 2) if line]
        if program.poll() is not None:
            failures.append(f"the program ended ({program.returncode}) during the walk")
        elif hung := hangs(app):
            failures.append(f"{hung} hang when asked for their text at an offset")
    finally:
        program.kill()
        program.wait()
        log.stop()
    if failures:
        print("\nNot heard as it must be:", *failures, sep="\n")
        sys.exit(1)
    print(f"\nEvery one of the {len(table)} stops heard as it must be.")


if __name__ == "__main__":
    main()
