// Kelmora: questions to folders and drives, asked away from the window's thread.
#include "ui/controls/folderasker.h"

#include <QFutureWatcher>
#include <QPromise>

#include <semaphore>
#include <thread>

#include "ui/platform/drives.h"
#include "ui/platform/nativepath.h"

folderasker::folderasker(QObject* parent)
    : QObject(parent)
{
    waiting_.setSingleShot(true);
    waiting_.setInterval(answertime);
    connect(&waiting_, &QTimer::timeout, this, [this] {
        silent_->insert(drive_);
        const unanswered missed = std::move(missed_);
        drop();
        missed("it does not answer");
    });
}

void folderasker::ask(const QString& folder, question asking, unanswered missed)
{
    // The question still waiting, asked again (Enter held on a folder that does not answer): it
    // waits on. Asked anew, each press would hold the window for a blink, leave one more thread
    // with the folder, and start the wait again, so that the folder would never be told.
    if (waiting() && folder == folder_)
        return;
    drop();
    folder_ = folder;
    drive_ = driveroot(folder, mounttable());
    if (silent_->contains(drive_)) {
        missed("the drive " + nativefolder(drive_)
            + " did not answer before, and is not asked again while this window is open");
        return;
    }
    QPromise<answer> promise;
    promise.start();
    const QFuture<answer> future = promise.future();
    const auto done = std::make_shared<std::binary_semaphore>(0);
    std::thread([asking = std::move(asking), promise = std::move(promise), done]() mutable {
        promise.addResult(asking());
        promise.finish();
        done->release();
    }).detach();
    if (done->try_acquire_for(blink)) {
        future.result()();
        return;
    }
    auto* watcher = new QFutureWatcher<answer>(this);
    connect(watcher, &QFutureWatcher<answer>::finished, this, [this, watcher] {
        if (pending_ != watcher)
            return;
        const answer taken = watcher->result();
        drop();
        taken();
    });
    pending_ = watcher;
    missed_ = std::move(missed);
    watcher->setFuture(future);
    waiting_.start();
}

bool folderasker::waiting() const
{
    return !pending_.isNull();
}

bool folderasker::silent(const QString& folder) const
{
    return silent_->contains(driveroot(folder, mounttable()));
}

void folderasker::sharesilence(folderasker& other)
{
    silent_->unite(*other.silent_);
    other.silent_ = silent_;
}

void folderasker::drop()
{
    waiting_.stop();
    missed_ = nullptr;
    if (pending_)
        pending_->deleteLater();
    pending_ = nullptr;
}
