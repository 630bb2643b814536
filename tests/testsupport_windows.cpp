// Kelmora tests: the test helpers on Windows, where permissions are the
// read-only attribute and nobody needs switching to.
#include <system_error>

#include <direct.h>
#include <windows.h>

#include "bindmount.h"
#include "bytenames.h"
#include "fileidentity.h"
#include "heldopen.h"
#include "needs.h"
#include "ordinaryuser.h"
#include "nonfiles.h"
#include "tmpfsmount.h"

ordinaryuser::ordinaryuser() = default;
ordinaryuser::~ordinaryuser() = default;

void ordinaryuser::lend(const std::filesystem::path&) {}
void ordinaryuser::lendowner(const std::filesystem::path&) {}

bool ordinaryuser::switches()
{
    return false;
}

std::string unmet(need what)
{
    switch (what) {
    case need::nothing:
    case need::sharelocks:
        return "";
    case need::anotherowner:
        return "a file's owner and group play no part in how Windows saves it";
    case need::folderrights:
        return "a folder's read-only and sticky bits do not keep files out on Windows";
    case need::symlinks:
        return "making symbolic links needs a privilege on Windows that users lack";
    case need::nonfiles:
        return "named pipes and sockets do not live in folders on Windows";
    case need::tmpfs:
        return "a tiny disk of its own, or a file mounted over a file, needs mounts the tests cannot make on Windows";
    }
    return "";
}

void makefifo(const std::filesystem::path&)
{
    throw std::system_error(std::make_error_code(std::errc::not_supported), "named pipes in folders");
}

void makesocket(const std::filesystem::path&)
{
    throw std::system_error(std::make_error_code(std::errc::not_supported), "sockets in folders");
}

std::filesystem::path devicein(const std::filesystem::path& folder)
{
    return folder / "NUL";
}

tmpfsmount::tmpfsmount(std::string at, const std::string&)
    : at_(std::move(at))
    , why_("mounting a tmpfs needs Linux")
{
}

void tmpfsmount::unmount() {}

fileidentity identityof(const std::filesystem::path& path)
{
    const HANDLE handle = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), "CreateFileW");
    BY_HANDLE_FILE_INFORMATION information{};
    const BOOL found = GetFileInformationByHandle(handle, &information);
    CloseHandle(handle);
    if (!found)
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), "file information");
    return {(std::uintmax_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow, 0, 0};
}

void makefolderinbytes(const std::string& bytes)
{
    if (_mkdir(bytes.c_str()) != 0)
        throw std::system_error(errno, std::generic_category(), "_mkdir");
}

heldopen::heldopen(const std::filesystem::path& file)
    : handle_(CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr))
{
    if (handle_ == INVALID_HANDLE_VALUE)
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), "CreateFileW");
}

heldopen::~heldopen()
{
    CloseHandle(handle_);
}

bindmount::bindmount(const std::filesystem::path&, std::filesystem::path onto)
    : onto_(std::move(onto))
    , why_("mounting a file over another needs Linux")
{
}

bindmount::~bindmount() = default;
