// Kelmora: the display check on Windows and macOS, where the system's own windowing is always there.
#include "ui/platform.h"

bool displayavailable(const char*)
{
    return true;
}

// The system's windowing cannot be out of reach.
displayguard::displayguard() = default;
displayguard::~displayguard() = default;
