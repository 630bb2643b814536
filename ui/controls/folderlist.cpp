// Kelmora: the folder list of the Save window.
#include "ui/controls/folderlist.h"

#include <QDir>
#include <QFileInfo>
#include <QStyle>

#include "ui/controls/listorder.h"
#include "ui/platform/nativepath.h"

folderlist::folderlist(QWidget* parent)
    : QListWidget(parent)
{
    // Every row is one line: the view measures one, not each of thousands.
    setUniformItemSizes(true);
    connect(this, &QListWidget::itemActivated, this,
        [this](QListWidgetItem* item) { setpath(item->data(Qt::UserRole).toString()); });
}

QString folderlist::path() const
{
    return path_;
}

void folderlist::setpath(const QString& folder)
{
    // Checked before QDir sees it, which would take an empty path for ".".
    const QString clean = QDir::cleanPath(QDir::fromNativeSeparators(folder));
    const QString why = whyunreadable(clean);
    if (!why.isEmpty() && !QFileInfo(clean).isDir()) {
        emit cannotopen(clean, why);
        return;
    }
    const QDir dir(clean);
    path_ = dir.absolutePath();

    QList<QDir> chain{dir};
    for (QDir up = dir; up.cdUp();)
        chain.prepend(up);

    clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    int depth = 0;
    for (const QDir& step : chain) {
        const QString name = step.isRoot() ? nativefolder(step.absolutePath()) : step.dirName();
        auto* item = new QListWidgetItem(open, QString(2 * depth++, ' ') + name, this);
        item->setData(Qt::UserRole, step.absolutePath());
    }
    setCurrentRow(count() - 1);

    if (why.isEmpty()) {
        for (const QString& name : sortednames(path_, QDir::Dirs | QDir::NoDotAndDotDot)) {
            auto* item = new QListWidgetItem(closed, QString(2 * depth, ' ') + name, this);
            item->setData(Qt::UserRole, dir.absoluteFilePath(name));
        }
    }
    emit pathchanged();
    if (!why.isEmpty())
        emit cannotlist(path_, why);
}
