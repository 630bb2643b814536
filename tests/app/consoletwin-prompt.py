#!/usr/bin/env python3
"""Types `kelmora` at an interactive Windows prompt under Wine, on a terminal of its own, as a user would.

cmd runs the console twin kelmora.com, which it waits for, where it would not wait for the windowed kelmora.exe:
the batch file's text comes before the next prompt, and %ERRORLEVEL% holds kelmora.exe's exit status.
Arguments: the folder of kelmora.com and kelmora.exe, then the command that runs Wine.
"""
import os
import pty
import re
import select
import subprocess
import sys
import time
import tty

folder, wine = sys.argv[1], sys.argv[2:]
# Wine's console draws on the terminal with escape sequences, moving the cursor over blanks.
drawing = re.compile(rb"\x1b\[[0-9;?]*[A-Za-z]|\x1b\][^\a]*\a|\s")
prompt = re.compile(rb"[A-Z]:\\[^>]*>$")


def fail(message):
    print(message, file=sys.stderr)
    sys.exit(1)


def untilprompt(terminal, deadline=60):
    """What the prompt shows up to the next prompt, without its drawing."""
    drawn = shown = b""
    end = time.monotonic() + deadline
    while not prompt.search(shown):
        left = end - time.monotonic()
        if left <= 0 or not select.select([terminal], [], [], left)[0]:
            fail(f"no prompt within {deadline} s; the prompt showed {shown!r}")
        drawn += os.read(terminal, 4096)
        shown = drawing.sub(b"", drawn)
    return shown


def typed(terminal, line):
    os.write(terminal, line.encode() + b"\r")
    return untilprompt(terminal)


terminal, far = pty.openpty()
# Raw from the start, as Wine's console sets it once it runs: keys typed early are not taken as lines and echoed.
tty.setraw(far)
cmd = subprocess.Popen([*wine, "cmd"], cwd=folder, stdin=far, stdout=far, stderr=far, start_new_session=True)
os.close(far)
try:
    untilprompt(terminal)
    printed = typed(terminal, "kelmora --print --clock 57")
    if b"SETSST_GRXCLK=57" not in printed:
        fail(f"kelmora --print: the batch file's text did not come before the next prompt: {printed!r}")
    typed(terminal, "kelmora --clock 54")
    status = typed(terminal, "echo status %ERRORLEVEL%")
    if b"status2" not in status:
        fail(f"kelmora --clock 54 left another ERRORLEVEL than 2: {status!r}")
    os.write(terminal, b"exit\r")
    cmd.wait(timeout=60)
finally:
    cmd.kill()
print("At a prompt under Wine, kelmora prints before the next prompt and leaves its exit status in ERRORLEVEL.")
