// Kelmora: reading a batch file on Windows. Paths are bytes in the ANSI code
// page, as everywhere in the core, so the calls are "A" functions.
#include "core/batread.h"

#include <windows.h>

namespace kelmora {

namespace {

[[noreturn]] void fail(DWORD error = GetLastError())
{
    throw std::system_error(static_cast<int>(error), std::system_category());
}

class handle {
public:
    explicit handle(HANDLE h)
        : h_(h)
    {
    }
    ~handle() { CloseHandle(h_); }
    handle(const handle&) = delete;
    handle& operator=(const handle&) = delete;
    HANDLE get() const { return h_; }

private:
    HANDLE h_;
};

// A device (CON, NUL, COM1) or a pipe is refused by its kind, before any read
// could wait on it.
void checkkind(HANDLE file)
{
    switch (GetFileType(file)) {
    case FILE_TYPE_DISK:
        break;
    case FILE_TYPE_CHAR:
        throw std::system_error(loaderror::isdevice);
    case FILE_TYPE_PIPE:
        throw std::system_error(loaderror::ispipe);
    default:
        throw std::system_error(loaderror::notafile);
    }
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(file, &info))
        fail();
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        throw std::system_error(loaderror::isfolder);
}

std::string readall(const std::string& path)
{
    // Backup semantics let a folder open too, so that it is refused as a folder.
    const HANDLE opened
        = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (opened == INVALID_HANDLE_VALUE)
        fail();
    const handle file(opened);
    checkkind(file.get());
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file.get(), &size))
        fail();
    if (static_cast<unsigned long long>(size.QuadPart) > batlimit)
        throw std::system_error(loaderror::toolarge);
    // The file may grow while it is read: one byte past the limit tells.
    std::string bytes(batlimit + 1, '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
        DWORD read = 0;
        if (!ReadFile(file.get(), bytes.data() + got, static_cast<DWORD>(bytes.size() - got), &read, nullptr))
            fail();
        if (read == 0)
            break;
        got += read;
    }
    if (got > batlimit)
        throw std::system_error(loaderror::toolarge);
    bytes.resize(got);
    return bytes;
}

} // namespace

std::string batload(const std::string& path)
{
    try {
        return readall(path);
    } catch (const std::system_error& failure) {
        throw std::system_error(failure.code(), path);
    }
}

} // namespace kelmora
