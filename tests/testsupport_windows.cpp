// Kelmora tests: the test helpers on Windows, where permissions are the
// read-only attribute and nobody needs switching to.
#include "testsupport.h"

#include <algorithm>
#include <stdexcept>
#include <system_error>

#include <direct.h>
#include <windows.h>

#include "core/fileops_windows.h"

ordinaryuser::ordinaryuser() = default;
ordinaryuser::~ordinaryuser() = default;

void ordinaryuser::lend(const std::filesystem::path&) {}
void ordinaryuser::lendowner(const std::filesystem::path&) {}
void ordinaryuser::giveback(const std::filesystem::path&) {}

void ordinaryuser::givetostranger(const std::filesystem::path&)
{
    throw std::system_error(std::make_error_code(std::errc::not_supported), "files of other owners");
}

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
    case need::loopdisk:
        return "a disk image of its own needs mounts the tests cannot make on Windows";
    case need::attributes:
    case need::securitylabels:
        return "extended attributes and POSIX access lists are not Windows'";
    case need::posixcalls:
        return "Windows names a temporary file from the start, and a file's share mode, not a lock, keeps a second "
               "save out";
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

std::string privatemounts()
{
    return "mounts of the tests' own need Linux";
}

tmpfsmount::tmpfsmount(std::string at, const std::string&)
    : at_(std::move(at))
{
    why_ = "mounting a tmpfs needs Linux";
}

void tmpfsmount::unmount() {}

ext2disk::ext2disk(const std::filesystem::path&, std::filesystem::path at, std::size_t, std::size_t)
    : at_(std::move(at))
{
    why_ = "mounting a disk image needs Linux";
}

ext2disk::~ext2disk() = default;

std::map<std::string, std::string> attributesof(const std::filesystem::path&)
{
    return {};
}

void setattribute(const std::filesystem::path&, const std::string&, const std::string&)
{
    throw std::system_error(std::make_error_code(std::errc::not_supported), "extended attributes");
}

void setaccesslist(const std::filesystem::path&)
{
    throw std::system_error(std::make_error_code(std::errc::not_supported), "POSIX access lists");
}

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
    : handle_(
        CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr))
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
{
    why_ = "mounting a file over another needs Linux";
}

bindmount::~bindmount() = default;

struct failingcall::state {
    kelmora::fileops::systemcalls earlier;
    bool struck = false;
    std::size_t written = 0;
};

failingcall::failingcall(savecall call, callfault fault, std::size_t after)
    : state_(std::make_shared<state>(state{kelmora::fileops::calls()}))
{
    DWORD error = ERROR_IO_DEVICE;
    switch (fault) {
    case callfault::failure:
        break;
    case callfault::full:
        error = ERROR_DISK_FULL;
        break;
    case callfault::longname:
        error = ERROR_FILENAME_EXCED_RANGE;
        break;
    case callfault::locked:
        error = ERROR_LOCK_VIOLATION;
        break;
    case callfault::unsupported:
        error = ERROR_NOT_SUPPORTED;
        break;
    }
    // The weak pointer keeps a table copied away from holding its own state.
    const std::weak_ptr<state> weak = state_;
    const auto strike = [weak, error]() {
        const auto now = weak.lock();
        if (!now || now->struck)
            return false;
        now->struck = true;
        SetLastError(error);
        return true;
    };
    kelmora::fileops::systemcalls& table = kelmora::fileops::calls();
    const kelmora::fileops::systemcalls real = state_->earlier;
    switch (call) {
    case savecall::open:
        table.open = [real, strike](const char* path, DWORD access, DWORD share, DWORD disposition, DWORD attributes) {
            return strike() ? INVALID_HANDLE_VALUE : real.open(path, access, share, disposition, attributes);
        };
        break;
    case savecall::read:
        table.read = [real, strike](HANDLE file, void* bytes, DWORD count, DWORD* got) {
            return strike() ? FALSE : real.read(file, bytes, count, got);
        };
        break;
    case savecall::write:
        table.write = [real, weak, strike, after](HANDLE file, const void* bytes, DWORD count, DWORD* written) {
            const auto now = weak.lock();
            if (now && !now->struck && now->written < after)
                count = static_cast<DWORD>(std::min<std::size_t>(count, after - now->written));
            else if (strike())
                return FALSE;
            const BOOL done = real.write(file, bytes, count, written);
            if (now && done)
                now->written += *written;
            return done;
        };
        break;
    case savecall::truncate:
        table.truncate
            = [real, strike](HANDLE file, LONGLONG size) { return strike() ? FALSE : real.truncate(file, size); };
        break;
    case savecall::reserve:
        table.reserve
            = [real, strike](HANDLE file, LONGLONG size) { return strike() ? FALSE : real.reserve(file, size); };
        break;
    case savecall::flush:
        table.flush = [real, strike](HANDLE file) { return strike() ? FALSE : real.flush(file); };
        break;
    case savecall::close:
        // A failed close still closes the handle.
        table.close = [real, strike](HANDLE file) {
            const BOOL closed = real.close(file);
            return strike() ? FALSE : closed;
        };
        break;
    case savecall::rename:
        // An earlier file is replaced, a new one moved into place.
        table.replace = [real, strike](const char* replaced, const char* replacement, const char* backup) {
            return strike() ? FALSE : real.replace(replaced, replacement, backup);
        };
        table.rename
            = [real, strike](const char* from, const char* to) { return strike() ? FALSE : real.rename(from, to); };
        break;
    case savecall::lock:
    case savecall::link:
        throw std::invalid_argument("Windows makes no such call");
    }
}

failingcall::~failingcall()
{
    kelmora::fileops::calls() = state_->earlier;
}

bool failingcall::struck() const
{
    return state_->struck;
}
