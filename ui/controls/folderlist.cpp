// Kelmora: the folder list of the Save window.
#include "ui/controls/folderlist.h"

#include <QDir>
#include <QFileInfo>
#include <QStyle>

#include <filesystem>
#include <system_error>

#include "ui/controls/listorder.h"
#include "ui/platform/nativepath.h"
#include "ui/platform/systemtext.h"

namespace fs = std::filesystem;

// All the folder list and the file list show of a folder, read in one go away from the window.
struct folderlist::reading {
    QString path; // cleaned, absolute
    QString unopened; // why it is not opened; empty when it is
    QString unlisted; // why its contents are not shown; empty when they are
    QStringList folders;
    QStringList files;
};

folderlist::folderlist(QWidget* parent)
    : QListWidget(parent)
{
    // Every row is one line: the view measures one, not each of thousands.
    setUniformItemSizes(true);
    connect(this, &QListWidget::itemActivated, this,
        [this](QListWidgetItem* item) { setpath(item->data(Qt::UserRole).toString()); });
}

void folderlist::focusInEvent(QFocusEvent* event)
{
    if (!currentItem() && open_ >= 0)
        setCurrentRow(open_);
    QListWidget::focusInEvent(event);
}

QString folderlist::path() const
{
    return path_;
}

void folderlist::setpath(const QString& folder)
{
    // Cleaned before QDir sees it, which would take an empty path for ".".
    const QString clean = QDir::cleanPath(QDir::fromNativeSeparators(folder));
    asker_.ask(
        clean,
        [this, clean]() -> folderasker::answer {
            const QString absolute = QDir(clean).absolutePath();
            reading read{absolute, {}, whyunreadable(absolute), {}, {}};
            std::error_code error;
            const std::optional<fs::path> path = systempath(absolute);
            if (!read.unlisted.isEmpty() && !(path && fs::is_directory(*path, error)))
                read.unopened = read.unlisted;
            if (read.unlisted.isEmpty()) {
                read.folders = sortednames(absolute, QDir::Dirs | QDir::NoDotAndDotDot);
                read.files = sortednames(absolute, QDir::Files);
            }
            return [this, read] { show(read); };
        },
        [this, clean](const QString& reason) { emit cannotopen(clean, reason); });
}

void folderlist::show(const reading& read)
{
    if (!read.unopened.isEmpty()) {
        emit cannotopen(read.path, read.unopened);
        return;
    }
    const QDir dir(read.path);
    path_ = read.path;
    files_ = read.files;

    // The chain of folders from the root down, from the path alone: asking each would wait as
    // long as the drive does.
    QStringList chain{path_};
    for (QString up = path_; !QDir(up).isRoot();) {
        const QString parent = QFileInfo(up).path();
        if (parent == up)
            break;
        chain.prepend(up = parent);
    }

    clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    int depth = 0;
    for (const QString& step : chain) {
        const QString name = QDir(step).isRoot() ? nativefolder(step) : QFileInfo(step).fileName();
        auto* item = new QListWidgetItem(open, QString(2 * depth++, ' ') + name, this);
        item->setData(Qt::UserRole, step);
    }
    open_ = count() - 1;
    // A list's new current row is told to a screen reader as a move of the keyboard to it, whether the list has
    // the keyboard or not; without it, as when the drive list refills this list, the open folder is only marked.
    if (hasFocus())
        setCurrentRow(open_);
    else
        item(open_)->setSelected(true);

    for (const QString& name : read.folders) {
        auto* item = new QListWidgetItem(closed, QString(2 * depth, ' ') + name, this);
        item->setData(Qt::UserRole, dir.absoluteFilePath(name));
    }
    emit pathchanged();
    if (!read.unlisted.isEmpty())
        emit cannotlist(path_, read.unlisted);
}
