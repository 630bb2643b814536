// Kelmora: the file list of the Save window.
#include "ui/filelist.h"

#include <QDir>

#include "ui/folderlist.h"

filelist::filelist(QWidget* parent)
    : QListWidget(parent)
{
    // A click on the file already picked picks it again, so both are heard.
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { emit filechosen(item->text()); });
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        if (const QList<QListWidgetItem*> picked = selectedItems(); !picked.isEmpty())
            emit filechosen(picked.front()->text());
    });
}

void filelist::setpath(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files);
    sortlikedialogs(names);
    clear();
    addItems(names);
}
