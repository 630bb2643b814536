// Kelmora: drives on Linux, macOS and the BSDs: the mounted file systems a user would call drives.
#include "ui/platform.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>

// File systems and places that hold the system's own workings, not the user's files.
bool isuserdrive(const QStorageInfo& volume)
{
    static const QList<QByteArray> pseudo{"autofs", "binfmt_misc", "bpf", "cgroup", "cgroup2", "configfs",
        "debugfs", "devpts", "devtmpfs", "efivarfs", "fusectl", "hugetlbfs", "mqueue", "nsfs", "proc",
        "pstore", "ramfs", "rpc_pipefs", "securityfs", "squashfs", "sysfs", "tmpfs", "tracefs"};
    static const QStringList runtime{"/run", "/sys", "/proc", "/dev"};
    const QString root = volume.rootPath();
    const bool underruntime = std::any_of(runtime.begin(), runtime.end(),
        [&](const QString& place) { return root == place || root.startsWith(place + '/'); });
    return volume.isValid() && !pseudo.contains(volume.fileSystemType()) && !underruntime
        && QFileInfo(root).isDir();
}
