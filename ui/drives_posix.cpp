// Kelmora: drives on Linux, macOS and the BSDs: the mounted file systems a user would call drives.
#include "ui/platform.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>

namespace {

bool under(const QString& path, const QString& place)
{
    return path == place || path.startsWith(place + '/');
}

bool underany(const QString& path, const QStringList& places)
{
    return std::any_of(places.begin(), places.end(), [&](const QString& place) { return under(path, place); });
}

} // namespace

bool isuserdrive(const QStorageInfo& volume)
{
    // A container's bind-mounted files (/etc/hosts) are mount points too.
    if (!volume.isValid() || !volume.isReady() || !QFileInfo(volume.rootPath()).isDir())
        return false;
    // Where desktops (udisks among them) and users mount sticks, cards and disks: whatever
    // the file system, these are the user's.
    static const QStringList media{"/media", "/run/media", "/mnt", "/Volumes"};
    const QString root = volume.rootPath();
    if (underany(root, media))
        return true;
    // Qt already leaves out /dev, /proc and /sys. /run holds the system's run-time state
    // (/run/user, /run/lock); tmpfs is memory the system uses as scratch space (/tmp),
    // and squashfs is a packaged program's read-only image (a snap).
    const QByteArray type = volume.fileSystemType();
    return !under(root, "/run") && type != "tmpfs" && type != "squashfs";
}
