// Kelmora: on Windows the program is one file, with the windows linked in.
#include "app/windowsloader.h"

const windowsentry* loadwindows([[maybe_unused]] const char* program)
{
    return kelmora_windows();
}
