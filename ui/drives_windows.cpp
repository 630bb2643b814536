// Kelmora: drives on Windows, where every volume with a letter is the user's.
#include "ui/platform.h"

bool isuserdrive(const QStorageInfo& volume)
{
    return volume.isValid();
}
