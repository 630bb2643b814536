// Kelmora: the standard streams on Linux, macOS and the other Unix systems, where a program started from a
// terminal already writes to it and text is written as its bytes.
#include "app/console.h"

void usestandardstreams() {}
