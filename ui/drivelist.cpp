// Kelmora: the drive list of the Save window.
#include "ui/drivelist.h"

#include <QDir>
#include <QSignalBlocker>
#include <QStorageInfo>

#include <algorithm>

#include "ui/platform.h"

namespace {

QString nativeroot(const QString& root)
{
    QString native = QDir::toNativeSeparators(root);
    if (!native.endsWith(QDir::separator()))
        native += QDir::separator();
    return native;
}

// The root of the drive that holds `folder`: the longest root it lies under.
QString rootholding(const QString& folder)
{
    return nativeroot(QStorageInfo(folder).rootPath());
}

} // namespace

drivelist::drivelist(QWidget* parent)
    : QComboBox(parent)
{
    QStringList roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (isuserdrive(volume))
            roots << nativeroot(volume.rootPath());
    }
    const QString current = rootholding(QDir::currentPath());
    if (!roots.contains(current))
        roots << current;
    roots.removeDuplicates();
    // Sorted by path, the root ("/") comes first.
    std::sort(roots.begin(), roots.end(),
        [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    for (const QString& root : roots) {
        const QString name = QStorageInfo(root).name();
        addItem(name.isEmpty() ? root : root + " [" + name + "]", root);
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
