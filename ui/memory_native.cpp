// Kelmora: giving freed memory back on Windows and macOS, whose allocators
// return large free blocks to the system by themselves.
#include "ui/platform.h"

void releasefreememory() {}
