// Kelmora: the drive list of the Save window.
#pragma once

#include <QComboBox>

// The system's ready drives, each with its label where the system knows one: drive
// letters on Windows; elsewhere the root first, then sticks and disks where desktops
// mount them and other disks, never the system's own mounts. The drive that holds the
// working folder is always listed, and is the one chosen at start.
class drivelist : public QComboBox {
    Q_OBJECT

public:
    explicit drivelist(QWidget* parent = nullptr);

    // The chosen drive's root, in native form ending in its separator.
    QString drive() const;
    // The folder the folder list opens for the chosen drive: the working folder
    // on the drive that holds it, the root on any other.
    QString drivefolder() const;
    // Chooses, without a change notification, the drive that holds `folder`.
    void choosedriveof(const QString& folder);
};
