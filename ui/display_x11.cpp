// Kelmora: the display check where windows go through X11 or Wayland (Linux, the BSDs).
#include "ui/platform.h"

#include <cstdio>

bool displayavailable(const char* program)
{
    // Without this, Qt's own error about its platform plugin is all a user sees.
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return true;
    std::fprintf(stderr,
        "Kelmora needs a graphical display and none was found; to run it on a virtual display, use: "
        "xvfb-run %s\n",
        program);
    return false;
}
