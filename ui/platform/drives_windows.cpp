// Kelmora: drives on Windows: every drive letter the system has, with or without its medium.
#include "ui/platform/drives.h"

#include <QDir>
#include <QFileInfo>

#include <filesystem>
#include <string>

#include <windows.h>

#include "ui/platform/nativepath.h"

QList<mountentry> mounttable()
{
    // Qt lists the letters the system has, asking no volume: an empty floppy drive or card
    // reader is listed too, and a network drive that does not answer holds nothing up. A
    // label is the medium's, so none is asked for.
    QList<mountentry> table;
    for (const QFileInfo& drive : QDir::drives())
        table << mountentry{drive.filePath(), {}, {}, true};
    return table;
}

bool userdrive(const mountentry&)
{
    return true;
}

QString driveroot(const QString& folder, const QList<mountentry>& table)
{
    for (const mountentry& drive : table) {
        if (folder.startsWith(drive.root, Qt::CaseInsensitive))
            return drive.root;
    }
    // A share named by its server ("//server/share/games"), or a letter the table lacks.
    const QStringList parts = folder.split('/');
    if (folder.startsWith("//") && parts.size() > 3)
        return "//" + parts[2] + '/' + parts[3] + '/';
    return folder.left(3);
}

QString currentfolder(const QString& root)
{
    // "D:" alone names the folder the system keeps as current on drive D; finding it asks
    // nothing of the drive.
    const std::filesystem::path drive = *systempath(root.left(2));
    std::wstring folder(MAX_PATH, L'\0');
    DWORD length = GetFullPathNameW(drive.c_str(), static_cast<DWORD>(folder.size()), folder.data(), nullptr);
    if (length > folder.size()) {
        folder.resize(length);
        length = GetFullPathNameW(drive.c_str(), length, folder.data(), nullptr);
    }
    if (length == 0 || length > folder.size())
        return root;
    folder.resize(length);
    return qtform(folder);
}

QString drivefailure(const QString& root, const QString& folder)
{
    // A drive without its medium (an empty floppy drive or card reader) is not ready, told
    // here rather than in the system's own box asking for a disk.
    SetThreadErrorMode(SEM_FAILCRITICALERRORS, nullptr);
    if (!GetVolumeInformationW(systempath(root)->c_str(), nullptr, 0, nullptr, nullptr, nullptr, nullptr, 0)) {
        const DWORD error = GetLastError();
        if (error == ERROR_NOT_READY || error == ERROR_NO_MEDIA_IN_DRIVE)
            return "there is no disk in the drive";
        return qt_error_string(static_cast<int>(error));
    }
    return whyunreadable(folder);
}
