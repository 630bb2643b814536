// Kelmora: giving freed memory back on Linux.
#include "ui/platform.h"

#include <malloc.h>

void releasefreememory()
{
    // glibc gives back only the free top of its heap by itself; pages freed
    // below objects still in use stay with the process until asked for.
    malloc_trim(0);
}
