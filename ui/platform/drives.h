// Kelmora: the drives the Save window lists, as each system keeps them. The build picks
// one source file per system (ui/CMakeLists.txt).
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// A mounted volume (on Windows, a drive letter) as the system's table of them has it,
// read without asking the volume itself, which may not answer.
struct mountentry {
    // Where it is mounted, in Qt's form, as QStorageInfo::rootPath() gives it ("/",
    // "/media/someone/STICK", "C:/").
    QString root;
    // The file system's type; empty where the table does not say.
    QByteArray type;
    // The volume's label; empty where the system keeps none.
    QString label;
    // False for a file mounted over a file, as containers do.
    bool isfolder = true;
};

// Every mounted volume, every drive letter with or without a medium.
QList<mountentry> mounttable();

// Whether a mounted volume is one a user would call a drive, rather than one of the
// system's own workings: never one of the kernel's own file systems (proc, sysfs,
// devpts, ...), wherever it is mounted.
bool userdrive(const mountentry& volume);

// The root of the drive that holds `folder` (in Qt's form, absolute), told from `table` and the path
// alone, asking no drive: the longest root listed that it lies under, or where none is (a chroot or a
// container whose / is no mount of its own), the root of the path itself ("/", "C:/").
QString driveroot(const QString& folder, const QList<mountentry>& table);

// The folder the system keeps as current on the drive whose root is `root` (on
// Windows, one per drive); elsewhere the root itself.
QString currentfolder(const QString& root);

// Why `folder`, on the drive whose root is `root`, cannot be read, worded for the
// user; empty when it can. Asks the volume, so it waits as long as the volume does.
QString drivefailure(const QString& root, const QString& folder);
