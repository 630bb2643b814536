// Kelmora: drives on Linux: the mounted file systems a user would call drives,
// read from the kernel's table of mounts without asking any of them.
#include "ui/platform/drives.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringList>

#include <algorithm>
#include <memory>

#include <fcntl.h>
#include <mntent.h>
#include <sys/stat.h>

#include "ui/platform/nativepath.h"
#include "ui/platform/systemtext.h"

namespace {

bool under(const QString& path, const QString& place)
{
    return path == place || path.startsWith(place + '/');
}

bool underany(const QString& path, const QStringList& places)
{
    return std::any_of(places.begin(), places.end(), [&](const QString& place) { return under(path, place); });
}

// A label as udev names its link, where a character unsafe in a file name is written
// \xNN, a byte of its UTF-8.
QString unescaped(const QString& name)
{
    const QByteArray escaped = QFile::encodeName(name);
    QByteArray bytes;
    for (qsizetype at = 0; at < escaped.size(); ++at) {
        bool hex = false;
        const auto byte = static_cast<char>(escaped.mid(at + 2, 2).toInt(&hex, 16));
        if (escaped.mid(at, 2) == "\\x" && at + 4 <= escaped.size() && hex) {
            bytes += byte;
            at += 3;
        } else {
            bytes += escaped.at(at);
        }
    }
    return QString::fromUtf8(bytes);
}

// The labels of the system's disks by device, from the links udev keeps for them: the
// disks themselves are not asked.
QHash<QString, QString> labelsbydevice()
{
    QHash<QString, QString> labels;
    for (QDirIterator link("/dev/disk/by-label", QDir::System | QDir::NoDotAndDotDot); link.hasNext();) {
        link.next();
        labels.insert(link.fileInfo().canonicalFilePath(), unescaped(link.fileName()));
    }
    return labels;
}

// Whether the mounted root is a folder, as the system last knew it: asking its file system
// would wait as long as a network share or FUSE daemon that does not answer.
bool isfolder(const char* root)
{
    struct statx seen {};
    return statx(AT_FDCWD, root, AT_STATX_DONT_SYNC | AT_NO_AUTOMOUNT, STATX_TYPE, &seen) == 0
        && S_ISDIR(seen.stx_mode);
}

} // namespace

QList<mountentry> mounttable()
{
    QList<mountentry> table;
    const std::unique_ptr<FILE, int (*)(FILE*)> mounts(setmntent("/proc/self/mounts", "r"), endmntent);
    if (!mounts)
        return table;
    const QHash<QString, QString> labels = labelsbydevice();
    while (const mntent* entry = getmntent(mounts.get())) {
        const QString device = fromcodepage(entry->mnt_fsname);
        table << mountentry{fromcodepage(entry->mnt_dir), entry->mnt_type,
            device.startsWith("/dev/") ? labels.value(QFileInfo(device).canonicalFilePath()) : QString(),
            isfolder(entry->mnt_dir)};
    }
    return table;
}

bool userdrive(const mountentry& volume)
{
    // A container's bind-mounted files (/etc/hosts) are mount points too.
    if (!volume.isfolder)
        return false;
    // The kernel's windows on itself hold no files of a user's, and a chroot or a container
    // mounts them under its own root, anywhere.
    static const QList<QByteArray> kerneltypes{"proc", "sysfs", "devtmpfs", "devpts", "cgroup", "cgroup2", "securityfs",
        "debugfs", "tracefs", "pstore", "bpf", "mqueue", "hugetlbfs", "configfs", "fusectl", "binfmt_misc", "efivarfs",
        "selinuxfs", "rpc_pipefs", "nsfs", "autofs", "devfs", "fdescfs"};
    if (kerneltypes.contains(volume.type))
        return false;
    // Where desktops (udisks among them) and users mount sticks, cards and disks: whatever
    // the file system, these are the user's.
    static const QStringList media{"/media", "/run/media", "/mnt", "/Volumes"};
    if (underany(volume.root, media))
        return true;
    // /dev, /proc and /sys hold the kernel's own file systems; /run holds the system's
    // run-time state (/run/user, /run/lock). tmpfs is memory the system uses as scratch
    // space (/tmp), squashfs is a packaged program's read-only image (a snap), and an
    // autofs mount point is only the trigger for the disk mounted over it when asked for.
    static const QStringList system{"/dev", "/proc", "/sys", "/run"};
    static const QList<QByteArray> systemtypes{"tmpfs", "squashfs"};
    return !underany(volume.root, system) && !systemtypes.contains(volume.type);
}

QString driveroot(const QString& folder, const QList<mountentry>& table)
{
    QString holding = "/";
    for (const mountentry& volume : table) {
        if (volume.isfolder && under(folder, volume.root.endsWith('/') ? volume.root.chopped(1) : volume.root)
            && volume.root.size() > holding.size())
            holding = volume.root;
    }
    return holding;
}

QString currentfolder(const QString& root)
{
    return root;
}

QString drivefailure(const QString&, const QString& folder)
{
    // A mount that does not answer is told by the wait; one whose connection broke, by the
    // system's reason (a FUSE daemon gone: "Transport endpoint is not connected").
    return whyunreadable(folder);
}
