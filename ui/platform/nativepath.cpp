// Kelmora: folders as the user sees them and the system takes them.
#include "ui/platform/nativepath.h"

#include <QDir>

#include <filesystem>
#include <system_error>

#include "ui/platform/systemtext.h"

QString nativefolder(const QString& folder)
{
    QString clean = QDir::cleanPath(QDir::fromNativeSeparators(folder));
    if (QDir(clean).isRoot() && !clean.endsWith('/'))
        clean += '/';
    return QDir::toNativeSeparators(clean);
}

QString whyunreadable(const QString& folder)
{
    std::error_code error;
    std::filesystem::directory_iterator listing(std::filesystem::path(folder.toStdU16String()), error);
    return error ? fromcodepage(error.message()) : QString();
}
