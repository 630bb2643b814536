// Kelmora: the folder list of the Save window.
#pragma once

#include <QListWidget>
#include <QStringList>

#include "ui/controls/folderasker.h"

// Shows the open folder's path from its root down, then its subfolders.
// Opening an entry (double-click or Enter) opens that folder.
class folderlist : public QListWidget {
    Q_OBJECT

public:
    explicit folderlist(QWidget* parent = nullptr);

    // The open folder in Qt's form ("/" separators), absolute; a root ends in
    // its separator. Empty until a folder has been opened.
    QString path() const;
    // The files of the open folder, as the file list shows them (sortednames).
    const QStringList& files() const { return files_; }
    // Opens `folder` (in Qt's form or the system's, absolute) and raises
    // pathchanged(). The folder is read away from the window (folderasker),
    // and the list changes once it has answered. A folder that does not exist,
    // or does not answer, is not opened: cannotopen() gives the reason and the
    // list stays as it was. One that exists but cannot be listed is opened all
    // the same, with no subfolders or files shown, and cannotlist() follows
    // pathchanged(): it can still be written to.
    void setpath(const QString& folder);
    // Whether a folder asked for has not answered yet.
    bool waiting() const { return asker_.waiting(); }
    folderasker& asker() { return asker_; }

protected:
    // Taking the keyboard, the list makes the open folder its current row.
    void focusInEvent(QFocusEvent* event) override;

signals:
    void pathchanged();
    void cannotopen(const QString& folder, const QString& reason);
    void cannotlist(const QString& folder, const QString& reason);

private:
    struct reading;
    void show(const reading& read);

    QString path_;
    QStringList files_;
    folderasker asker_;
    // The open folder's row.
    int open_ = -1;
};
