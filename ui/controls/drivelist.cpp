// Kelmora: the drive list of the Save window.
#include "ui/controls/drivelist.h"

#include <QDir>
#include <QSignalBlocker>

#include <algorithm>

#include "ui/platform/drives.h"
#include "ui/platform/nativepath.h"

drivelist::drivelist(QWidget* parent)
    : QComboBox(parent)
    , table_(mounttable())
{
    for (const mountentry& volume : std::as_const(table_)) {
        if (userdrive(volume))
            add(volume);
    }
    choosedrive(workingpath());
    connect(this, &QComboBox::currentIndexChanged, this, &drivelist::ask);
}

QString drivelist::drive() const
{
    return currentData().toString();
}

QString drivelist::drivefolder() const
{
    const QString working = workingpath();
    return holding(working) == drive() ? nativefolder(working) : nativefolder(currentfolder(drive()));
}

void drivelist::choosedrive(const QString& folder)
{
    const QString root = driveroot(QDir::fromNativeSeparators(folder), table_);
    if (findData(nativefolder(root)) < 0) {
        // Whatever its kind: the drive of the folder shown is always listed.
        const auto listed
            = std::find_if(table_.begin(), table_.end(), [&](const mountentry& volume) { return volume.root == root; });
        add(listed != table_.end() ? *listed : mountentry{root, {}, {}, true});
    }
    const QSignalBlocker quiet(this);
    setCurrentIndex(findData(nativefolder(root)));
    shown_ = currentIndex();
}

void drivelist::add(const mountentry& volume)
{
    // A root mounted over twice is listed once.
    const QString root = nativefolder(volume.root);
    if (findData(root) >= 0)
        return;
    // Sorted by path, the root ("/") comes first.
    int at = 0;
    while (at < count() && itemData(at).toString().compare(root, Qt::CaseInsensitive) < 0)
        ++at;
    const QSignalBlocker quiet(this);
    insertItem(at, volume.label.isEmpty() ? root : root + " [" + volume.label + "]", root);
    if (shown_ >= at)
        ++shown_;
}

QString drivelist::holding(const QString& folder) const
{
    return nativefolder(driveroot(QDir::fromNativeSeparators(folder), table_));
}

void drivelist::ask()
{
    const QString root = drive();
    asker_.ask(
        QDir::fromNativeSeparators(root),
        [this, root, folder = drivefolder()]() -> folderasker::answer {
            const QString reason = drivefailure(root, folder);
            return [this, reason] { answered(reason); };
        },
        [this](const QString& reason) { answered(reason); });
}

void drivelist::answered(const QString& reason)
{
    if (reason.isEmpty()) {
        shown_ = currentIndex();
        emit drivechanged();
        return;
    }
    const QString picked = drive();
    {
        const QSignalBlocker quiet(this);
        setCurrentIndex(shown_);
    }
    emit cannotread(picked, reason);
}
