// Kelmora: the display check on Windows and macOS, where the system's own windowing is always there.
#include "ui/platform.h"

bool displayavailable(const char*)
{
    return true;
}
