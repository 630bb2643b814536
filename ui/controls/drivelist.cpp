// Kelmora: the drive list of the Save window.
#include "ui/controls/drivelist.h"

#include <QDir>
#include <QPromise>
#include <QSignalBlocker>
#include <QStorageInfo>

#include <algorithm>
#include <chrono>
#include <thread>

#include "ui/platform/drives.h"
#include "ui/platform/nativepath.h"

namespace {

// A floppy drive spins up and a network drive reconnects well within this.
constexpr std::chrono::milliseconds answertime = std::chrono::seconds(3);

// The root of the drive that holds `folder`: the longest root it lies under. A folder
// that is gone is on no drive, and the system's root stands in.
QString driveroot(const QString& folder)
{
    const QStorageInfo volume(folder);
    return nativefolder(volume.isValid() ? volume.rootPath() : QDir::rootPath());
}

} // namespace

drivelist::drivelist(QWidget* parent)
    : QComboBox(parent)
{
    QList<mountentry> drives;
    // A root mounted over twice is listed once.
    const auto add = [&](const mountentry& volume) {
        if (std::none_of(
                drives.begin(), drives.end(), [&](const mountentry& drive) { return drive.root == volume.root; }))
            drives << volume;
    };
    for (const mountentry& volume : mounttable()) {
        if (isuserdrive(volume))
            add(volume);
    }
    // The one drive asked at once: the working folder's, which the Save window opens anyway.
    if (const QStorageInfo working(QDir::currentPath()); working.isValid())
        add(mountentry{working.rootPath(), working.fileSystemType(), working.name()});
    // Sorted by path, the root ("/") comes first.
    std::sort(drives.begin(), drives.end(),
        [](const mountentry& a, const mountentry& b) { return a.root.compare(b.root, Qt::CaseInsensitive) < 0; });
    for (const mountentry& drive : drives) {
        const QString root = nativefolder(drive.root);
        addItem(drive.label.isEmpty() ? root : root + " [" + drive.label + "]", root);
    }
    choosedrive(QDir::currentPath());

    waiting_.setSingleShot(true);
    waiting_.setInterval(answertime);
    connect(&waiting_, &QTimer::timeout, this, [this] { answered("the drive does not answer"); });
    connect(&answer_, &QFutureWatcher<QString>::finished, this, [this] {
        // An answer after the time ran out, or for a drive picked before the last, is no answer.
        if (waiting_.isActive() && answer_.future().isValid() && answer_.future().resultCount() == 1)
            answered(answer_.result());
    });
    connect(this, &QComboBox::currentIndexChanged, this, &drivelist::ask);
}

QString drivelist::drive() const
{
    return currentData().toString();
}

QString drivelist::drivefolder() const
{
    const QString working = nativefolder(QDir::currentPath());
    return driveroot(working) == drive() ? working : nativefolder(currentfolderon(drive()));
}

void drivelist::choosedrive(const QString& folder)
{
    const QSignalBlocker quiet(this);
    setCurrentIndex(findData(driveroot(folder)));
    shown_ = currentIndex();
}

void drivelist::ask()
{
    QPromise<QString> promise;
    promise.start();
    answer_.setFuture(promise.future());
    // On a thread of its own, which a drive that never answers keeps for good: the window
    // goes on meanwhile.
    std::thread([root = drive(), folder = drivefolder(), promise = std::move(promise)]() mutable {
        promise.addResult(drivefailure(root, folder));
        promise.finish();
    }).detach();
    waiting_.start();
}

void drivelist::answered(const QString& reason)
{
    waiting_.stop();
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
