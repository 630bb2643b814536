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

// Windows names files in UTF-16, which a QString holds as it is.
std::optional<std::filesystem::path> systempath(const QString& path)
{
    const QString native = QDir::toNativeSeparators(path);
#ifdef Q_OS_WIN
    return std::filesystem::path(native.toStdWString());
#else
    std::optional<std::string> bytes = exactcodepage(native);
    if (!bytes)
        return std::nullopt;
    return std::filesystem::path(std::move(*bytes));
#endif
}

QString qtform(const std::filesystem::path& path)
{
#ifdef Q_OS_WIN
    return QDir::fromNativeSeparators(QString::fromStdWString(path.native()));
#else
    return fromcodepage(path.native());
#endif
}

QString absolutepath(const QString& path)
{
    const std::optional<std::filesystem::path> native = systempath(path);
    if (!native)
        return path;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(*native, error);
    return error ? path : qtform(absolute);
}

QString workingpath()
{
    // getcwd() on POSIX and GetCurrentDirectoryW() on Windows give the path the system keeps.
    std::error_code error;
    const std::filesystem::path working = std::filesystem::current_path(error);
    return error ? QString() : qtform(working);
}

QString whyunreadable(const QString& folder)
{
    const std::optional<std::filesystem::path> path = systempath(folder);
    if (!path)
        return "the name holds a character this system cannot write in a file name";
    std::error_code error;
    std::filesystem::directory_iterator listing(*path, error);
    return error ? fromcodepage(error.message()) : QString();
}
