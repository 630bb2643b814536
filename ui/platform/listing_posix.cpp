// Kelmora: the names in a folder on Linux and macOS: bytes, which Qt's own listing would turn into
// U+FFFD where they are not UTF-8.
#include "ui/platform/listing.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "ui/platform/nativepath.h"
#include "ui/platform/systemtext.h"

namespace fs = std::filesystem;

QStringList listnames(const QString& folder, QDir::Filters filter)
{
    QStringList names;
    const std::optional<fs::path> path = systempath(folder);
    if (!path)
        return names;
    std::error_code error;
    for (fs::directory_iterator entry(*path, error), end; !error && entry != end; entry.increment(error)) {
        const fs::path name = entry->path().filename();
        if (name.native().front() == '.' && !filter.testFlag(QDir::Hidden))
            continue;
        // The type the listing gave, with a link followed, as Qt's listing follows it.
        std::error_code type;
        if ((filter.testFlag(QDir::Dirs) && entry->is_directory(type))
            || (filter.testFlag(QDir::Files) && entry->is_regular_file(type)))
            names << fromcodepage(name.native());
    }
    return names;
}
