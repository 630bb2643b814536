// Kelmora: the drive list of the Save window.
#pragma once

#include <QComboBox>
#include <QList>

#include "ui/controls/folderasker.h"
#include "ui/platform/drives.h"

// The system's drives, each with its label where the system knows one: every drive
// letter on Windows, with or without its medium; elsewhere the root first, then sticks
// and disks where desktops mount them and other disks, never the system's own mounts.
// The drive that holds the working folder is always listed, and is the one chosen at
// start, whatever its kind, also where / is no mount of its own. The list is read
// without asking any drive, so one that does not answer holds nothing up; a drive the
// user picks is asked then, away from the window, for as long as a drive may take
// (folderasker).
class drivelist : public QComboBox {
    Q_OBJECT

public:
    explicit drivelist(QWidget* parent = nullptr);

    // The chosen drive's root, in native form ending in its separator.
    QString drive() const;
    // The folder the folder list opens for the chosen drive: the working folder on the
    // drive that holds it; on any other, the folder the system keeps as that drive's
    // current one (on Windows), or its root.
    QString drivefolder() const;
    // Chooses, without a change notification, the drive that holds `folder`,
    // listed first if it was not.
    void choosedrive(const QString& folder);
    // The root, in the list's form, of the drive that holds `folder`, asking no drive.
    QString holding(const QString& folder) const;
    folderasker& asker() { return asker_; }

signals:
    // The user picked a drive and it answered: drivefolder() can be read.
    void drivechanged();
    // The drive the user picked cannot be read, for `reason`, or did not answer in time;
    // the drive chosen before is chosen again.
    void cannotread(const QString& drive, const QString& reason);

private:
    void add(const mountentry& volume);
    void ask();
    void answered(const QString& reason);

    QList<mountentry> table_;
    // The drive chosen before the one being asked.
    int shown_ = -1;
    folderasker asker_;
};
