// Kelmora: drives on Windows, where every volume with a letter is the user's.
#include "ui/platform.h"

bool isuserdrive(const QStorageInfo& volume)
{
    // A drive without its medium (an empty card reader) is not ready.
    return volume.isValid() && volume.isReady();
}
