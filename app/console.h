// Kelmora: the standard streams of the command line, on every system.
#pragma once

// Connects standard output and standard error to the terminal or command
// prompt the program was started from, where the system does not already do
// so, and lets the batch file's bytes through standard output unchanged. A
// stream closed at start stays one that every write fails on.
void usestandardstreams();
