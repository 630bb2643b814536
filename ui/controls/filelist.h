// Kelmora: the file list of the Save window.
#pragma once

#include <QListWidget>

// Every file of a folder except hidden and system files, sorted as the
// system's file dialogs sort them: the names the folder list read with the
// folder (folderlist::files()), so the folder is asked once, away from the window.
class filelist : public QListWidget {
    Q_OBJECT

public:
    explicit filelist(QWidget* parent = nullptr);

    void shownames(const QStringList& names);

protected:
    // With no file picked yet, Down picks the first one: the view made it
    // current, unpicked, when it took the keyboard, and would move past it.
    void keyPressEvent(QKeyEvent* event) override;

signals:
    // The user picked a file, by click or keyboard: its name without its folder.
    void filechosen(const QString& name);
};
