// Kelmora: the drive list of the Save window.
#include "ui/drivelist.h"

#include <QDir>
#include <QSignalBlocker>
#include <QStorageInfo>

#include <algorithm>

#include "ui/nativepath.h"
#include "ui/platform.h"

namespace {

// The root of the drive that holds `folder`: the longest root it lies under. A folder
// that is gone is on no drive, and the system's root stands in.
QString rootholding(const QString& folder)
{
    const QStorageInfo volume(folder);
    return nativefolder(volume.isValid() ? volume.rootPath() : QDir::rootPath());
}

} // namespace

drivelist::drivelist(QWidget* parent)
    : QComboBox(parent)
{
    QList<QStorageInfo> drives;
    // A root mounted over twice is listed once.
    const auto add = [&](const QStorageInfo& volume) {
        if (std::none_of(drives.begin(), drives.end(),
                [&](const QStorageInfo& drive) { return drive.rootPath() == volume.rootPath(); }))
            drives << volume;
    };
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (isuserdrive(volume))
            add(volume);
    }
    if (const QStorageInfo working(QDir::currentPath()); working.isValid())
        add(working);
    // Sorted by path, the root ("/") comes first.
    std::sort(drives.begin(), drives.end(), [](const QStorageInfo& a, const QStorageInfo& b) {
        return a.rootPath().compare(b.rootPath(), Qt::CaseInsensitive) < 0;
    });
    for (const QStorageInfo& drive : drives) {
        const QString root = nativefolder(drive.rootPath());
        addItem(drive.name().isEmpty() ? root : root + " [" + drive.name() + "]", root);
    }
    choosedriveof(QDir::currentPath());
}

QString drivelist::drive() const
{
    return currentData().toString();
}

QString drivelist::drivefolder() const
{
    const QString working = QDir::toNativeSeparators(QDir::currentPath());
    return rootholding(working) == drive() ? working : drive();
}

void drivelist::choosedriveof(const QString& folder)
{
    const QSignalBlocker quiet(this);
    setCurrentIndex(findData(rootholding(folder)));
}
