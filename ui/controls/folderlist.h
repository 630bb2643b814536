// Kelmora: the folder list of the Save window.
#pragma once

#include <QListWidget>

// Shows the open folder's path from its root down, then its subfolders.
// Opening an entry (double-click or Enter) opens that folder.
class folderlist : public QListWidget {
    Q_OBJECT

public:
    explicit folderlist(QWidget* parent = nullptr);

    // The open folder in Qt's form ("/" separators), absolute; a root ends in
    // its separator. Empty until a folder has been opened.
    QString path() const;
    // Opens `folder` (in Qt's form or the system's) and raises pathchanged().
    // A folder that does not exist is not opened: cannotopen() gives the
    // system's reason and the list stays as it was. One that exists but cannot
    // be listed is opened all the same, with no subfolders shown, and
    // cannotlist() follows pathchanged(): it can still be written to.
    void setpath(const QString& folder);

signals:
    void pathchanged();
    void cannotopen(const QString& folder, const QString& reason);
    void cannotlist(const QString& folder, const QString& reason);

private:
    QString path_;
};
