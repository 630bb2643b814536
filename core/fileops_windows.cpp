// Kelmora: the system's part of saving and reading on Windows. Paths are bytes
// in the ANSI code page, as the C library's fopen reads them, so every call is
// an "A" function, and paths are cut as bytes rather than through
// std::filesystem::path, which would convert them.
//
// What Windows can promise about the folder: it is held open for the whole save
// without sharing its deletion, so nobody can delete, rename or move it, or put
// a link in its place, until the save is done. What it cannot: its documented
// calls make files by whole paths, not relative to a held folder, so a folder
// above the held one is still named by text; a junction put there on the way is
// a change only its owner or an administrator can make.
#include "core/fileops.h"

#include <algorithm>
#include <cstdint>
#include <system_error>
#include <utility>

#include "core/fileerror.h"
#include "core/fileops_windows.h"

namespace kelmora::fileops {

systemcalls& calls()
{
    static systemcalls table{
        .open = [](const char* path, DWORD access, DWORD share, DWORD disposition,
                    DWORD flags) { return CreateFileA(path, access, share, nullptr, disposition, flags, nullptr); },
        .attributes = [](const char* path) { return GetFileAttributesA(path); },
        .setattributes = [](const char* path, DWORD attributes) { return SetFileAttributesA(path, attributes); },
        .type = [](HANDLE file) { return GetFileType(file); },
        .describe
        = [](HANDLE file,
              BY_HANDLE_FILE_INFORMATION* information) { return GetFileInformationByHandle(file, information); },
        .finalpath = [](HANDLE file, char* path,
                         DWORD size) { return GetFinalPathNameByHandleA(file, path, size, FILE_NAME_NORMALIZED); },
        .read
        = [](HANDLE file, void* bytes, DWORD count, DWORD* got) { return ReadFile(file, bytes, count, got, nullptr); },
        .write = [](HANDLE file, const void* bytes, DWORD count,
                     DWORD* written) { return WriteFile(file, bytes, count, written, nullptr); },
        .truncate =
            [](HANDLE file, LONGLONG size) {
                LARGE_INTEGER at;
                at.QuadPart = size;
                return SetFilePointerEx(file, at, nullptr, FILE_BEGIN) && SetEndOfFile(file);
            },
        .reserve =
            [](HANDLE file, LONGLONG size) {
                FILE_ALLOCATION_INFO allocation;
                allocation.AllocationSize.QuadPart = size;
                return SetFileInformationByHandle(file, FileAllocationInfo, &allocation, sizeof allocation);
            },
        .flush = [](HANDLE file) { return FlushFileBuffers(file); },
        .close = [](HANDLE file) { return CloseHandle(file); },
        .replace = [](const char* replaced, const char* replacement,
                       const char* backup) { return ReplaceFileA(replaced, replacement, backup, 0, nullptr, nullptr); },
        .rename
        = [](const char* from,
              const char* to) { return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH); },
        .remove = [](const char* path) { return DeleteFileA(path); },
    };
    return table;
}

void handle::close() noexcept
{
    if (native_ != -1)
        (void)calls().close(reinterpret_cast<HANDLE>(std::exchange(native_, -1)));
}

namespace {

// Windows' own codes and words: std::system_category() gives FormatMessage's.
[[noreturn]] void fail(DWORD error = GetLastError())
{
    throw std::system_error(static_cast<int>(error), std::system_category());
}

HANDLE native(const handle& held)
{
    return reinterpret_cast<HANDLE>(held.get());
}

handle opened(const std::string& path, DWORD access, DWORD share, DWORD disposition, DWORD flags)
{
    const HANDLE made = calls().open(path.c_str(), access, share, disposition, flags);
    if (made == INVALID_HANDLE_VALUE)
        fail();
    return handle(reinterpret_cast<std::intptr_t>(made));
}

constexpr DWORD shareall = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

std::string folderof(const std::string& path)
{
    const auto cut = path.find_last_of("\\/");
    if (cut == std::string::npos)
        return ".";
    // "C:" alone would be the drive's current folder, not its root.
    return cut == 0 || path[cut - 1] == ':' ? path.substr(0, cut + 1) : path.substr(0, cut);
}

std::string nameof(const std::string& path)
{
    const auto cut = path.find_last_of("\\/");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// Held without sharing its deletion for as long as the save runs. A handle
// that may only read attributes takes no part in sharing, so it asks to pass
// through the folder, which whoever may reach a file in it may.
handle holdfolder(const std::string& path)
{
    return opened(
        folderof(path), FILE_TRAVERSE, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
}

BY_HANDLE_FILE_INFORMATION describe(HANDLE file)
{
    BY_HANDLE_FILE_INFORMATION information;
    if (!calls().describe(file, &information))
        fail();
    return information;
}

// A device (CON, NUL, COM1) or a pipe is refused by its kind, before any read
// or write could wait on it.
void refuseunlessfile(HANDLE file)
{
    SetLastError(NO_ERROR);
    switch (calls().type(file)) {
    case FILE_TYPE_DISK:
        if (describe(file).dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            throw std::system_error(fileerror::isfolder);
        return;
    case FILE_TYPE_CHAR:
        throw std::system_error(fileerror::isdevice);
    case FILE_TYPE_PIPE:
        throw std::system_error(fileerror::ispipe);
    }
    if (GetLastError() != NO_ERROR)
        fail();
    throw std::system_error(fileerror::notafile);
}

// The file a symbolic link (or another reparse point) finally leads to. One that
// leads nowhere is refused with the system's reason: Windows makes no file
// through it.
std::string finalpath(const std::string& path)
{
    const handle file = opened(path, FILE_READ_ATTRIBUTES, shareall, OPEN_EXISTING, 0);
    char final[MAX_PATH + 16];
    const DWORD length = calls().finalpath(native(file), final, sizeof final);
    if (length == 0)
        fail();
    if (length >= sizeof final)
        fail(ERROR_FILENAME_EXCED_RANGE);
    const std::string found(final, length);
    if (found.starts_with("\\\\?\\UNC\\"))
        return "\\" + found.substr(7);
    if (found.starts_with("\\\\?\\"))
        return found.substr(4);
    return found;
}

void writeall(HANDLE file, std::string_view bytes)
{
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 0x40000000));
        DWORD written = 0;
        if (!calls().write(file, bytes.data(), chunk, &written))
            fail();
        if (written == 0)
            fail(ERROR_WRITE_FAULT);
        bytes.remove_prefix(written);
    }
}

// Up to `size` bytes from where the file stands; fewer where it is shorter.
std::string readall(HANDLE file, std::size_t size)
{
    std::string bytes(size, '\0');
    std::size_t offset = 0;
    while (offset < bytes.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - offset, 0x40000000));
        DWORD got = 0;
        if (!calls().read(file, bytes.data() + offset, chunk, &got))
            fail();
        if (got == 0)
            break;
        offset += got;
    }
    bytes.resize(offset);
    return bytes;
}

std::uint64_t lengthof(const BY_HANDLE_FILE_INFORMATION& information)
{
    return (std::uint64_t{information.nFileSizeHigh} << 32) | information.nFileSizeLow;
}

// The attributes a program may set on a file.
constexpr DWORD settable = FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED
    | FILE_ATTRIBUTE_OFFLINE | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_TEMPORARY;

} // namespace

bool isseparator(char c)
{
    return c == '\\' || c == '/';
}

bool noroom(const std::error_code& reason)
{
    for (const DWORD error : {ERROR_DISK_FULL, ERROR_HANDLE_DISK_FULL, ERROR_FILENAME_EXCED_RANGE, ERROR_ACCESS_DENIED})
        if (reason == std::error_code(static_cast<int>(error), std::system_category()))
            return true;
    return false;
}

target examine(const std::string& path)
{
    target file{holdfolder(path), path};
    const DWORD attributes = calls().attributes(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        if (GetLastError() == ERROR_FILE_NOT_FOUND)
            return file;
        fail();
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        throw std::system_error(fileerror::isfolder);
    // A symbolic link is written through: the file it leads to is the one saved.
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        if (const std::string final = finalpath(path); final != path)
            return examine(final);
    }
    // Even an administrator's open for output refuses a read-only file.
    if (attributes & FILE_ATTRIBUTE_READONLY)
        fail(ERROR_ACCESS_DENIED);
    const handle found = opened(path, FILE_READ_ATTRIBUTES, shareall, OPEN_EXISTING, 0);
    refuseunlessfile(native(found));
    file.exists = true;
    file.keep = attributes;
    // A file with other names is written in place, so every name sees the new bytes.
    file.replaceable = describe(native(found)).nNumberOfLinks == 1;
    return file;
}

// Made exclusively, hidden and left out of the search index while it is a
// temporary file, and held without sharing, so that the next save of the file
// can tell a killed save's leftover (which it can delete) from another save at
// work (which it waits for).
tempfile::tempfile(const target& file)
    : file_(file)
    , name_(folderof(file.name) + '\\' + '.' + nameof(file.name) + ".kelmora")
{
    for (int waited = 0;; ++waited) {
        const HANDLE made = calls().open(
            name_.c_str(), GENERIC_WRITE, 0, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
        if (made != INVALID_HANDLE_VALUE) {
            handle_ = handle(reinterpret_cast<std::intptr_t>(made));
            return;
        }
        if (GetLastError() != ERROR_FILE_EXISTS)
            fail();
        if (calls().remove(name_.c_str()))
            continue;
        if (GetLastError() != ERROR_SHARING_VIOLATION && GetLastError() != ERROR_ACCESS_DENIED)
            fail();
        if (waited == 100)
            fail(ERROR_SHARING_VIOLATION);
        Sleep(10);
    }
}

tempfile::~tempfile()
{
    handle_.close();
    if (!placed_)
        (void)calls().remove(name_.c_str());
}

void tempfile::write(std::string_view bytes)
{
    writeall(native(handle_), bytes);
}

void tempfile::flush()
{
    if (!calls().flush(native(handle_)))
        fail();
}

// An existing file is replaced by ReplaceFile, so that it keeps its security,
// creation time and other streams; the earlier file stays under a backup name
// until the new one is in place, and comes back should the new one fail to
// take its place. A new file is moved into place, written through to disk.
// Either way the temporary file takes on the attributes a plain open would
// leave first: the earlier file's, or none.
void tempfile::place()
{
    handle_.close();
    const DWORD attributes = file_.exists ? file_.keep & settable : 0;
    if (!calls().setattributes(name_.c_str(), attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL))
        fail();
    if (!file_.exists) {
        if (!calls().rename(name_.c_str(), file_.name.c_str()))
            fail();
        placed_ = true;
        return;
    }
    const std::string backup = name_ + '~';
    if (!calls().replace(file_.name.c_str(), name_.c_str(), backup.c_str())) {
        const DWORD error = GetLastError();
        if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2)
            (void)calls().rename(backup.c_str(), file_.name.c_str());
        fail(error);
    }
    placed_ = true;
    (void)calls().remove(backup.c_str());
}

// Shared for reading only, so a second save of the same file is refused until
// this one is done.
samefile::samefile(const target& file)
{
    HANDLE made = calls().open(
        file.name.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL);
    if (made == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED) {
        readable_ = false;
        made = calls().open(file.name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL);
    }
    if (made == INVALID_HANDLE_VALUE)
        fail();
    handle_ = handle(reinterpret_cast<std::intptr_t>(made));
    refuseunlessfile(made);
    size_ = lengthof(describe(made));
}

std::optional<std::string> samefile::read()
{
    if (!readable_)
        return std::nullopt;
    return readall(native(handle_), static_cast<std::size_t>(size_));
}

// Never below the file's size: an allocation under it would cut the file. A
// disk that cannot is written without.
void samefile::reserve(std::size_t size)
{
    const LONGLONG wanted = std::max(static_cast<LONGLONG>(size), static_cast<LONGLONG>(size_));
    if (!calls().reserve(native(handle_), wanted)) {
        const DWORD error = GetLastError();
        if (error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL)
            fail(error);
    }
}

void samefile::empty()
{
    if (!calls().truncate(native(handle_), 0))
        fail();
}

void samefile::write(std::string_view bytes)
{
    writeall(native(handle_), bytes);
}

void samefile::flush()
{
    if (!calls().flush(native(handle_)))
        fail();
}

// Backup semantics let a folder open too, so that it is refused as a folder.
std::string readsmall(const std::string& path, std::size_t limit)
{
    const handle file = opened(path, GENERIC_READ, shareall, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
    refuseunlessfile(native(file));
    if (lengthof(describe(native(file))) > limit)
        throw std::system_error(fileerror::toolarge);
    // The file may grow while it is read: one byte past the limit tells.
    std::string bytes = readall(native(file), limit + 1);
    if (bytes.size() > limit)
        throw std::system_error(fileerror::toolarge);
    return bytes;
}

} // namespace kelmora::fileops
