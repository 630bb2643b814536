// Kelmora: the folder list of the Save window.
#pragma once

#include <QListWidget>

// Shows the open folder's path from its root down, then its subfolders.
// Opening an entry (double-click or Enter) opens that folder.
class folderlist : public QListWidget {
    Q_OBJECT

public:
    explicit folderlist(QWidget* parent = nullptr);

    // The open folder, in native form; a root ends in its separator.
    QString path() const;
    // Opens `folder` and raises pathchanged(). A folder that cannot be read is
    // not opened: failed() gives the system's reason and the list stays as it was.
    void setpath(const QString& folder);

signals:
    void pathchanged();
    void failed(const QString& folder, const QString& reason);

private:
    QString path_;
};

// Why `folder` cannot be listed, in the system's words; empty when it can.
QString folderproblem(const QString& folder);
