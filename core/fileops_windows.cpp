// Kelmora: saving on Windows. Paths are bytes in the ANSI code page, as the
// C library's fopen reads them, so every call here is an "A" function.
#include "core/fileops.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <new>
#include <optional>
#include <random>
#include <system_error>
#include <utility>

#include "core/batsave.h"
#include "core/fileops_windows.h"

namespace kelmora::fileops {

systemcalls& calls()
{
    static systemcalls table{
        .open
        = [](const char* path, DWORD access, DWORD share, DWORD disposition,
              DWORD attributes) { return CreateFileA(path, access, share, nullptr, disposition, attributes, nullptr); },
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

namespace {

// Windows' own error codes with Windows' own wording, so a refused name keeps
// its real reason; the common ones also compare equal to std::errc values.
class windowscategory : public std::error_category {
public:
    const char* name() const noexcept override { return "windows"; }
    std::string message(int code) const override
    {
        char text[512];
        DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
            static_cast<DWORD>(code), 0, text, sizeof text, nullptr);
        while (length > 0 && (text[length - 1] == '\n' || text[length - 1] == '\r' || text[length - 1] == ' '))
            --length;
        if (length == 0)
            return "Windows error " + std::to_string(code);
        return std::string(text, length);
    }
    std::error_condition default_error_condition(int code) const noexcept override
    {
        switch (code) {
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
            return std::errc::permission_denied;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return std::errc::no_such_file_or_directory;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return std::errc::no_space_on_device;
        case ERROR_INVALID_NAME:
            return std::errc::invalid_argument;
        case ERROR_IO_DEVICE:
            return std::errc::io_error;
        case ERROR_FILENAME_EXCED_RANGE:
            return std::errc::filename_too_long;
        case ERROR_NOT_SUPPORTED:
            return std::errc::not_supported;
        }
        return {code, *this};
    }
};

const std::error_category& windowserrors()
{
    static const windowscategory category;
    return category;
}

[[noreturn]] void fail(DWORD error = GetLastError())
{
    throw std::system_error(static_cast<int>(error), windowserrors());
}

bool isreason(const std::system_error& failure, DWORD error)
{
    return failure.code() == std::error_code(static_cast<int>(error), windowserrors());
}

std::string folderof(const std::string& path)
{
    const auto cut = path.find_last_of("\\/");
    return cut == std::string::npos ? "." : path.substr(0, cut);
}

// A handle the save opened: closed when the save is done with it, and the file
// deleted again when it is a temporary one that did not take the file's place.
class openfile {
public:
    openfile(std::string path, HANDLE handle, bool temporary)
        : path_(std::move(path))
        , handle_(handle)
        , temporary_(temporary)
    {
    }
    ~openfile()
    {
        if (handle_ != INVALID_HANDLE_VALUE)
            calls().close(handle_);
        if (temporary_)
            calls().remove(path_.c_str());
    }
    openfile(openfile&& other) noexcept
        : path_(std::move(other.path_))
        , handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE))
        , temporary_(std::exchange(other.temporary_, false))
    {
    }
    openfile(const openfile&) = delete;
    openfile& operator=(const openfile&) = delete;
    openfile& operator=(openfile&&) = delete;

    HANDLE handle() const { return handle_; }
    const std::string& path() const { return path_; }
    // The temporary file took the file's place.
    void tookplace() { temporary_ = false; }

    // A close that fails is no failed save: it comes after the flush, which has
    // put the bytes on disk.
    void close()
    {
        calls().close(handle_);
        handle_ = INVALID_HANDLE_VALUE;
    }

private:
    std::string path_;
    HANDLE handle_;
    bool temporary_;
};

void writeall(HANDLE handle, std::string_view bytes)
{
    while (!bytes.empty()) {
        const DWORD chunk = bytes.size() > 0x40000000 ? 0x40000000 : static_cast<DWORD>(bytes.size());
        DWORD written = 0;
        if (!calls().write(handle, bytes.data(), chunk, &written))
            fail();
        if (written == 0)
            fail(ERROR_WRITE_FAULT);
        bytes.remove_prefix(written);
    }
}

// The file's bytes, or a refusal where they do not fit in memory.
std::string readall(HANDLE handle, LONGLONG size)
{
    std::string bytes;
    try {
        bytes.resize(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
        fail(ERROR_NOT_ENOUGH_MEMORY);
    }
    std::size_t offset = 0;
    while (offset < bytes.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - offset, 0x40000000));
        DWORD got = 0;
        if (!calls().read(handle, bytes.data() + offset, chunk, &got))
            fail();
        if (got == 0)
            break;
        offset += got;
    }
    bytes.resize(offset);
    return bytes;
}

// Temporary files of Kelmora's own are named kelmora-XXXXXXXX.tmp, with eight
// hexadecimal digits.
constexpr std::string_view temporaryprefix = "kelmora-", temporarysuffix = ".tmp";
constexpr std::size_t temporarydigits = 8;

std::string temporaryname(const std::string& folder)
{
    static std::mt19937 random{std::random_device{}()};
    char digits[temporarydigits + 1];
    std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(random()));
    return folder + '\\' + std::string(temporaryprefix) + digits + std::string(temporarysuffix);
}

bool istemporaryname(std::string_view name)
{
    if (name.size() != temporaryprefix.size() + temporarydigits + temporarysuffix.size()
        || !name.starts_with(temporaryprefix) || !name.ends_with(temporarysuffix))
        return false;
    const std::string_view digits = name.substr(temporaryprefix.size(), temporarydigits);
    return std::all_of(
        digits.begin(), digits.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

// A fresh file beside the one it will replace, made exclusively so that no other
// file is ever opened by mistake, hidden and left out of the search index while
// it is a temporary one. Held without sharing, so no other save can take it.
openfile createtemporary(const std::string& folder)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::string path = temporaryname(folder);
        const HANDLE handle = calls().open(
            path.c_str(), GENERIC_WRITE, 0, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
        if (handle != INVALID_HANDLE_VALUE)
            return openfile(std::move(path), handle, true);
        if (GetLastError() != ERROR_FILE_EXISTS)
            fail();
    }
    fail(ERROR_FILE_EXISTS);
}

// Removes what saves in `folder` that were killed left behind: temporary files
// of Kelmora's own that no save holds open any more (one that is held cannot be
// deleted).
void sweep(const std::string& folder)
{
    WIN32_FIND_DATAA found;
    const HANDLE search = FindFirstFileA((folder + "\\kelmora-*.tmp").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        if (istemporaryname(found.cFileName) && (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
            calls().remove((folder + '\\' + found.cFileName).c_str());
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

// The attributes a program may set on a file.
constexpr DWORD settable = FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED
    | FILE_ATTRIBUTE_OFFLINE | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_TEMPORARY;

// Puts the complete temporary file in the existing file's place, so that the
// file keeps its attributes, security, creation time and other streams. The
// earlier file stays under a temporary name until the new one is in place.
void replaceexisting(openfile& temporary, const destination& file)
{
    const std::string backup = temporaryname(folderof(file.path));
    if (!calls().replace(file.path.c_str(), temporary.path().c_str(), backup.c_str())) {
        const DWORD error = GetLastError();
        // Moved aside, but the new file could not take its place: the earlier
        // file comes back.
        if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2)
            MoveFileExA(backup.c_str(), file.path.c_str(), MOVEFILE_WRITE_THROUGH);
        fail(error);
    }
    temporary.tookplace();
    SetFileAttributesA(file.path.c_str(), (file.kept & settable) ? (file.kept & settable) : FILE_ATTRIBUTE_NORMAL);
    calls().remove(backup.c_str());
}

// The file a symbolic link (or another reparse point) finally leads to. One that
// leads nowhere is refused with the system's reason: Windows makes no file
// through it.
std::string finalpath(const std::string& path)
{
    const HANDLE handle = CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        fail();
    char final[MAX_PATH + 16];
    const DWORD length = GetFinalPathNameByHandleA(handle, final, sizeof final, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    const DWORD error = GetLastError();
    CloseHandle(handle);
    if (length == 0)
        fail(error);
    if (length >= sizeof final)
        fail(ERROR_FILENAME_EXCED_RANGE);
    std::string found(final, length);
    if (found.starts_with("\\\\?\\UNC\\"))
        return "\\" + found.substr(7);
    if (found.starts_with("\\\\?\\"))
        return found.substr(4);
    return found;
}

// Claims the disk space for `size` bytes before any old byte is touched, without
// changing the file's size, so a full disk is found while the file is as it was.
// Never below the file's size: an allocation under it would cut the file.
void reserve(HANDLE handle, LONGLONG size, LONGLONG current)
{
    if (!calls().reserve(handle, std::max(size, current))) {
        const DWORD error = GetLastError();
        if (error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL)
            fail(error);
    }
}

// After a failed write in place: the earlier bytes again, written from the
// start of the emptied file. Where even emptying it fails, the beginning of the
// new bytes stays rather than the earlier bytes over them. The failure that led
// here is the one reported, whatever happens now.
void giveback(HANDLE handle, const std::string& earlier) noexcept
{
    try {
        if (!calls().truncate(handle, 0))
            return;
        writeall(handle, earlier);
        (void)calls().flush(handle);
    } catch (const std::system_error&) {
    }
}

bool roomless(const std::system_error& failure)
{
    return isreason(failure, ERROR_DISK_FULL) || isreason(failure, ERROR_HANDLE_DISK_FULL)
        || isreason(failure, ERROR_FILENAME_EXCED_RANGE) || isreason(failure, ERROR_ACCESS_DENIED);
}

} // namespace

bool isseparator(char c)
{
    return c == '\\' || c == '/';
}

destination examine(const std::string& path)
{
    destination file{path};
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND)
            return file;
        fail(error);
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        throw std::system_error(saveerror::isfolder);
    // A symbolic link is written through: the file it leads to is the one saved.
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        if (const std::string final = finalpath(path); final != path)
            return examine(final);
    }
    // Even an administrator's open for output refuses a read-only file.
    if (attributes & FILE_ATTRIBUTE_READONLY)
        fail(ERROR_ACCESS_DENIED);
    file.exists = true;
    file.kept = attributes;

    const HANDLE handle = CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        fail();
    const DWORD type = GetFileType(handle);
    BY_HANDLE_FILE_INFORMATION information;
    const BOOL described = GetFileInformationByHandle(handle, &information);
    const DWORD error = GetLastError();
    CloseHandle(handle);
    switch (type) {
    case FILE_TYPE_DISK:
        break;
    case FILE_TYPE_CHAR:
        throw std::system_error(saveerror::isdevice);
    case FILE_TYPE_PIPE:
        throw std::system_error(saveerror::ispipe);
    default:
        throw std::system_error(saveerror::notafile);
    }
    if (!described)
        fail(error);
    // A file with other names is written in place, so every name sees the new bytes.
    file.inplace = information.nNumberOfLinks > 1;
    return file;
}

void replace(const destination& file, std::string_view bytes)
{
    const std::string folder = folderof(file.path);
    try {
        openfile temporary = createtemporary(folder);
        writeall(temporary.handle(), bytes);
        if (!calls().flush(temporary.handle()))
            fail();
        temporary.close();
        if (file.exists) {
            replaceexisting(temporary, file);
        } else {
            // A new file has the attributes a plain open gives, not a temporary one's.
            SetFileAttributesA(temporary.path().c_str(), FILE_ATTRIBUTE_NORMAL);
            if (!calls().rename(temporary.path().c_str(), file.path.c_str()))
                fail();
            temporary.tookplace();
        }
    } catch (const std::system_error& failure) {
        if (!file.exists || !roomless(failure))
            throw;
        overwrite(file, bytes);
        return;
    }
    sweep(folder);
}

void overwrite(const destination& file, std::string_view bytes)
{
    // Shared for reading only, so a second save of the same file is refused
    // until this one is done. The earlier bytes are read to be given back on a
    // failure; a file the user may write but not read cannot have them back.
    bool readable = true;
    HANDLE handle = calls().open(
        file.path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL);
    if (handle == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED) {
        readable = false;
        handle = calls().open(file.path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL);
    }
    if (handle == INVALID_HANDLE_VALUE)
        fail();
    openfile target(file.path, handle, false);
    LARGE_INTEGER size;
    if (!GetFileSizeEx(handle, &size))
        fail();

    // Emptied before the new bytes go in, as an open for output does: a save
    // cut short at any point leaves the old bytes or a beginning of the new
    // ones, never new bytes followed by old ones.
    const std::optional<std::string> earlier = readable ? std::optional(readall(handle, size.QuadPart)) : std::nullopt;
    reserve(handle, static_cast<LONGLONG>(bytes.size()), size.QuadPart);
    try {
        if (!calls().truncate(handle, 0))
            fail();
        writeall(handle, bytes);
    } catch (const std::system_error&) {
        if (earlier)
            giveback(handle, *earlier);
        throw;
    }
    if (!calls().flush(handle))
        fail();
}

} // namespace kelmora::fileops
