// Kelmora: the display check on Windows, where the system's own windowing is always there.
#include "app/display.h"

bool displayavailable(const char*)
{
    return true;
}

// The system's windowing cannot be out of reach.
displayguard::displayguard() = default;
displayguard::~displayguard() = default;
