// Kelmora: the standard streams of the command line, on every system.
#pragma once

// Connects standard output and standard error to the terminal or command
// prompt the program was started from, where the system does not already do
// so, and lets the batch file's bytes through standard output unchanged; a
// run with `windows` takes no console on Windows, as the windows would end
// with a console they were attached to when it closes. A stream closed at
// start stays one that every write fails on, on every road.
void useconsole(bool windows);
