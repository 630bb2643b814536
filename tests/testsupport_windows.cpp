// Kelmora tests: the test helpers on Windows, where permissions are the
// read-only attribute and nobody needs switching to.
#include "testsupport.h"

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <system_error>

#include <direct.h>
#include <windows.h>

#include "core/fileops_windows.h"

ordinaryuser::ordinaryuser() = default;
ordinaryuser::~ordinaryuser() = default;

void ordinaryuser::own(const std::filesystem::path&) {}
void ordinaryuser::own_keeping_group(const std::filesystem::path&) {}
void ordinaryuser::return_to_root(const std::filesystem::path&) {}

void ordinaryuser::give_to_third_user(const std::filesystem::path&)
{
    throw std::system_error(std::make_error_code(std::errc::not_supported), "files of other owners");
}

bool ordinaryuser::switches()
{
    return false;
}

namespace {

// Wine's own ntdll names its version; Windows' has no such call.
bool underwine()
{
    const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

} // namespace

std::string unmet(need what)
{
    switch (what) {
    case need::nothing:
    case need::sharelocks:
    case need::windowscalls:
    case need::drivefolders:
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
        return "Windows has no locks, links, access checks, extended attributes or modes of POSIX's kind: a file's "
               "share mode keeps a second save out";
    case need::controlnames:
        return "a file name on Windows cannot hold a control character";
    case need::bytenames:
        return "Windows names files in UTF-16, never in bytes";
    case need::vanishingfolders:
        return "Windows forbids removing the folder a program is working in";
    case need::systemsortkeys:
        // Wine's sort keys order neither digits as numbers nor case as Windows' own do.
        return underwine() ? "Wine's sort keys order names otherwise than Windows' own" : "";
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

void bytefolder(const std::string& bytes)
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
    bool fired = false;
    std::size_t written = 0;
};

namespace {

DWORD errorof(callfault fault)
{
    switch (fault) {
    case callfault::failure:
        break;
    case callfault::full:
        return ERROR_DISK_FULL;
    case callfault::longname:
        return ERROR_FILENAME_EXCED_RANGE;
    case callfault::locked:
        return ERROR_LOCK_VIOLATION;
    case callfault::unsupported:
        return ERROR_NOT_SUPPORTED;
    }
    return ERROR_IO_DEVICE;
}

// The call gives `failed` when `strike` says so; a close closes all the same.
template <typename Result, typename... Arguments, typename Strike>
void failonce(std::function<Result(Arguments...)>& call, Strike strike, Result failed, bool closes = false)
{
    call = [real = call, strike, failed, closes](Arguments... arguments) -> Result {
        if (closes) {
            const Result closed = real(arguments...);
            return strike() ? failed : closed;
        }
        return strike() ? failed : real(arguments...);
    };
}

} // namespace

failingcall::failingcall(savecall call, callfault fault, std::size_t after)
    : state_(std::make_shared<state>(state{kelmora::fileops::calls()}))
{
    const DWORD error = errorof(fault);
    // The weak pointer keeps a table copied away from holding its own state.
    const std::weak_ptr<state> weak = state_;
    const auto strike = [weak, error]() {
        const auto now = weak.lock();
        if (!now || now->fired)
            return false;
        now->fired = true;
        SetLastError(error);
        return true;
    };
    kelmora::fileops::systemcalls& table = kelmora::fileops::calls();
    switch (call) {
    case savecall::open:
        if (fault == callfault::full || fault == callfault::longname) {
            // Only a file being made finds no room, or no room for its name.
            table.open = [real = table.open, strike](
                             const char* path, DWORD access, DWORD share, DWORD disposition, DWORD flags) {
                return disposition == CREATE_NEW && strike() ? INVALID_HANDLE_VALUE
                                                             : real(path, access, share, disposition, flags);
            };
            break;
        }
        failonce(table.open, strike, INVALID_HANDLE_VALUE);
        break;
    case savecall::stat:
        // Whichever call describes a file first.
        failonce(table.attributes, strike, INVALID_FILE_ATTRIBUTES);
        failonce(table.type, strike, static_cast<DWORD>(FILE_TYPE_UNKNOWN));
        failonce(table.describe, strike, FALSE);
        break;
    case savecall::readlink:
        failonce(table.finalpath, strike, DWORD{0});
        break;
    case savecall::read:
        failonce(table.read, strike, FALSE);
        break;
    case savecall::write:
        // Lets `after` bytes through first, in a short write.
        table.write
            = [real = table.write, weak, strike, after](HANDLE file, const void* bytes, DWORD count, DWORD* written) {
                  const auto now = weak.lock();
                  if (now && !now->fired && now->written < after)
                      count = static_cast<DWORD>(std::min<std::size_t>(count, after - now->written));
                  else if (strike())
                      return FALSE;
                  const BOOL done = real(file, bytes, count, written);
                  if (now && done)
                      now->written += *written;
                  return done;
              };
        break;
    case savecall::truncate:
        failonce(table.truncate, strike, FALSE);
        break;
    case savecall::reserve:
        failonce(table.reserve, strike, FALSE);
        break;
    case savecall::flush:
        failonce(table.flush, strike, FALSE);
        break;
    case savecall::close:
        failonce(table.close, strike, FALSE, true);
        break;
    case savecall::rename:
        // An earlier file is replaced, a new one moved into place.
        failonce(table.replace, strike, FALSE);
        failonce(table.rename, strike, FALSE);
        break;
    case savecall::unlink:
        failonce(table.remove, strike, FALSE);
        break;
    case savecall::setattributes:
        failonce(table.setattributes, strike, FALSE);
        break;
    case savecall::lock:
    case savecall::access:
    case savecall::xattrs:
    case savecall::chmod:
        throw std::invalid_argument("Windows makes no such call");
    }
}

failingcall::~failingcall()
{
    kelmora::fileops::calls() = state_->earlier;
}

bool failingcall::fired() const
{
    return state_->fired;
}
