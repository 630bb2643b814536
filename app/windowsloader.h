// Kelmora: how the program's start reaches the windows. The build picks one source file per system.
#pragma once

#include "ui/windowsentry.h"

// The windows' door, or nullptr, with the reason on standard error, when it cannot be had. On Linux the windows
// are a library of their own beside the program file, loaded only now, so that a run without windows loads no
// window system; `program` is the name the program was started as. On Windows they are in the program itself.
const windowsentry* loadwindows(const char* program);
