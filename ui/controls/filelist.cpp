// Kelmora: the file list of the Save window.
#include "ui/controls/filelist.h"

#include <QKeyEvent>

filelist::filelist(QWidget* parent)
    : QListWidget(parent)
{
    // Every row is one line of text: the view measures one, not each of thousands.
    setUniformItemSizes(true);
    // A click on the file already picked picks it again, so both are heard.
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { emit filechosen(item->text()); });
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        if (const QList<QListWidgetItem*> picked = selectedItems(); !picked.isEmpty())
            emit filechosen(picked.front()->text());
    });
}

void filelist::shownames(const QStringList& names)
{
    clear();
    addItems(names);
}

void filelist::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Down && event->modifiers() == Qt::NoModifier && selectedItems().isEmpty()
        && count() > 0) {
        // Made current again, the row is told to a screen reader as picked.
        setCurrentItem(nullptr);
        setCurrentRow(0);
        return;
    }
    QListWidget::keyPressEvent(event);
}
