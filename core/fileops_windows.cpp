// Kelmora: saving on Windows. Paths are bytes in the ANSI code page, as the
// C library's fopen reads them, so every call here is an "A" function.
#include "core/fileops.h"

#include <cstdio>
#include <random>
#include <system_error>

#include <windows.h>

#include "core/batsave.h"

namespace kelmora::fileops {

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
        }
        return {code, *this};
    }
};

[[noreturn]] void fail(DWORD error = GetLastError())
{
    static const windowscategory category;
    throw std::system_error(static_cast<int>(error), category);
}

std::string folderof(const std::string& path)
{
    const auto cut = path.find_last_of("\\/");
    return cut == std::string::npos ? "." : path.substr(0, cut);
}

// A handle the save opened: closed when the save is done with it, and for a
// temporary file deleted again unless it was moved into place.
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
            CloseHandle(handle_);
        if (temporary_)
            DeleteFileA(path_.c_str());
    }
    openfile(const openfile&) = delete;
    openfile& operator=(const openfile&) = delete;

    HANDLE handle() const { return handle_; }

    void writeall(std::string_view bytes)
    {
        while (!bytes.empty()) {
            const DWORD chunk = bytes.size() > 0x40000000 ? 0x40000000 : static_cast<DWORD>(bytes.size());
            DWORD written = 0;
            if (!WriteFile(handle_, bytes.data(), chunk, &written, nullptr))
                fail();
            bytes.remove_prefix(written);
        }
    }
    void flushandclose()
    {
        if (!FlushFileBuffers(handle_))
            fail();
        const BOOL closed = CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
        if (!closed)
            fail();
    }
    void movedinto(const std::string& destination)
    {
        if (!MoveFileExA(path_.c_str(), destination.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            fail();
        temporary_ = false;
    }

private:
    std::string path_;
    HANDLE handle_;
    bool temporary_;
};

// A fresh file beside the one it will replace, made exclusively so that no
// other file is ever opened by mistake.
openfile createtemp(const std::string& folder)
{
    static std::mt19937 random{std::random_device{}()};
    for (int attempt = 0; attempt < 16; ++attempt) {
        char name[32];
        std::snprintf(name, sizeof name, "\\kelmora-%08x.tmp", static_cast<unsigned>(random()));
        const std::string path = folder + name;
        const HANDLE handle
            = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE)
            return openfile(path, handle, true);
        if (GetLastError() != ERROR_FILE_EXISTS)
            fail();
    }
    fail(ERROR_FILE_EXISTS);
}

// Claims the disk space for `size` bytes before any old byte is overwritten, so
// a full disk leaves the file as it was. Never asked to shrink: that would cut
// the file before it is written.
void reserve(HANDLE handle, LONGLONG size)
{
    LARGE_INTEGER current;
    if (!GetFileSizeEx(handle, &current) || current.QuadPart >= size)
        return;
    FILE_ALLOCATION_INFO allocation;
    allocation.AllocationSize.QuadPart = size;
    if (!SetFileInformationByHandle(handle, FileAllocationInfo, &allocation, sizeof allocation)) {
        const DWORD error = GetLastError();
        if (error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL)
            fail(error);
    }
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
    // Even an administrator's open for output refuses a read-only file.
    if (attributes & FILE_ATTRIBUTE_READONLY)
        fail(ERROR_ACCESS_DENIED);

    const HANDLE handle = CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        fail();
    const openfile existing(path, handle, false);
    switch (GetFileType(handle)) {
    case FILE_TYPE_DISK:
        break;
    case FILE_TYPE_CHAR:
        throw std::system_error(saveerror::isdevice);
    case FILE_TYPE_PIPE:
        throw std::system_error(saveerror::ispipe);
    default:
        throw std::system_error(saveerror::notafile);
    }
    // A file with other names is written in place, so every name sees the new bytes.
    BY_HANDLE_FILE_INFORMATION information;
    if (!GetFileInformationByHandle(handle, &information))
        fail();
    file.inplace = information.nNumberOfLinks > 1;
    return file;
}

void replace(const destination& file, std::string_view bytes)
{
    openfile temp = createtemp(folderof(file.path));
    temp.writeall(bytes);
    temp.flushandclose();
    temp.movedinto(file.path);
}

void overwrite(const destination& file, std::string_view bytes)
{
    const HANDLE handle = CreateFileA(
        file.path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        fail();
    openfile target(file.path, handle, false);
    reserve(handle, static_cast<LONGLONG>(bytes.size()));
    target.writeall(bytes);
    if (!SetEndOfFile(handle))
        fail();
    target.flushandclose();
}

} // namespace kelmora::fileops
