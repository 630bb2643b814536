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

// A fresh file beside `target`, created exclusively so that no other file is
// ever opened by mistake; `tempname` receives its path.
std::FILE* createtemp(const std::string& target, std::string& tempname)
{
    const auto cut = target.find_last_of(separators);
    const std::string folder = cut == std::string::npos ? std::string() : target.substr(0, cut + 1);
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

} // namespace

std::string batpath(const std::string& folder, const std::string& name)
{
    return folder + separator + name;
}

void batsave(const std::string& folder, const std::string& name, const std::string& text)
{
    const std::string target = batpath(folder, name);
    std::string tempname;
    std::FILE* file = createtemp(target, tempname);

    constexpr std::string_view lineend = "\r\n";
    errno = 0;
    bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size()
        && std::fwrite(lineend.data(), 1, lineend.size(), file) == lineend.size()
        && flushtodisk(file);
    int error = errno;
    if (std::fclose(file) != 0 && written) {
        written = false;
        error = errno;
    }
    if (!written) {
        std::remove(tempname.c_str());
        fail(error != 0 ? error : EIO, target);
    }

    std::error_code renamed;
    std::filesystem::rename(tempname, target, renamed);
    if (renamed) {
        std::remove(tempname.c_str());
        throw std::system_error(renamed, target);
    }
}

} // namespace kelmora
