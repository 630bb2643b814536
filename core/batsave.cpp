// Kelmora: replacing the batch file in one step.
#include "core/batsave.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string_view>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kelmora {

namespace {

#ifdef _WIN32
constexpr char separator = '\\';
constexpr std::string_view separators = "\\/";
#else
constexpr char separator = '/';
constexpr std::string_view separators = "/";
#endif

[[noreturn]] void fail(int error, const std::string& path)
{
    throw std::system_error(error, std::generic_category(), path);
}

bool flushtodisk(std::FILE* file)
{
    if (std::fflush(file) != 0)
        return false;
#ifdef _WIN32
    return _commit(_fileno(file)) == 0;
#else
    return fsync(fileno(file)) == 0;
#endif
}

// A fresh file beside `destination`, created exclusively so that no other file
// is ever opened by mistake; `tempname` receives its path. Failures name `target`.
std::FILE* createtemp(const std::string& destination, const std::string& target, std::string& tempname)
{
    const auto cut = destination.find_last_of(separators);
    const std::string folder = cut == std::string::npos ? std::string() : destination.substr(0, cut + 1);
    std::random_device seed;
    std::mt19937 random(seed());
    int error = EEXIST;
    for (int attempt = 0; attempt < 16 && error == EEXIST; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(random()));
        tempname = folder + ".kelmora-" + suffix + ".tmp";
        errno = 0;
        if (std::FILE* file = std::fopen(tempname.c_str(), "wbx"))
            return file;
        error = errno != 0 ? errno : EIO;
    }
    fail(error, target);
}

// The file an open for output would write: through a link, the file it points to,
// so the link stays a link.
std::string followlinks(const std::string& target)
{
    std::error_code error;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(target, error)))
        return target;
    const std::filesystem::path linked = std::filesystem::canonical(target, error);
    return error ? target : linked.string();
}

// An existing file the user may not write to is refused, as an open for output
// would refuse it, rather than renamed over.
void checkwritable(const std::string& file, const std::string& target)
{
#ifdef _WIN32
    const bool refused = _access(file.c_str(), 2) != 0 && errno == EACCES;
#else
    const bool refused = access(file.c_str(), W_OK) != 0 && errno == EACCES;
#endif
    if (refused)
        fail(EACCES, target);
}

// The new file keeps the permissions of the one it replaces. Best effort: file
// systems such as FAT keep none and may refuse.
void keeppermissions(const std::string& file, std::FILE* replacement)
{
#ifdef _WIN32
    (void)file;
    (void)replacement;
#else
    struct stat existing;
    if (stat(file.c_str(), &existing) == 0)
        (void)fchmod(fileno(replacement), existing.st_mode & 07777);
#endif
}

} // namespace

std::string batpath(const std::string& folder, const std::string& name)
{
    return folder + separator + name;
}

void batsave(const std::string& folder, const std::string& name, const std::string& text)
{
    const std::string target = batpath(folder, name);
    const std::string destination = followlinks(target);
    checkwritable(destination, target);
    std::string tempname;
    std::FILE* temp = createtemp(destination, target, tempname);
    keeppermissions(destination, temp);

    constexpr std::string_view lineend = "\r\n";
    errno = 0;
    bool written = std::fwrite(text.data(), 1, text.size(), temp) == text.size()
        && std::fwrite(lineend.data(), 1, lineend.size(), temp) == lineend.size()
        && flushtodisk(temp);
    int error = errno;
    if (std::fclose(temp) != 0 && written) {
        written = false;
        error = errno;
    }
    if (!written) {
        std::remove(tempname.c_str());
        fail(error != 0 ? error : EIO, target);
    }

    std::error_code renamed;
    std::filesystem::rename(tempname, destination, renamed);
    if (renamed) {
        std::remove(tempname.c_str());
        throw std::system_error(renamed, target);
    }
}

} // namespace kelmora
