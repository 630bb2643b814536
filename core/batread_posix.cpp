// Kelmora: reading a batch file on POSIX systems.
#include "core/batread.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelmora {

namespace {

[[noreturn]] void fail(int error)
{
    throw std::system_error(error, std::generic_category());
}

class descriptor {
public:
    explicit descriptor(int fd)
        : fd_(fd)
    {
    }
    ~descriptor() { ::close(fd_); }
    descriptor(const descriptor&) = delete;
    descriptor& operator=(const descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

void checkkind(mode_t mode)
{
    if (S_ISREG(mode))
        return;
    if (S_ISDIR(mode))
        throw std::system_error(loaderror::isfolder);
    if (S_ISCHR(mode) || S_ISBLK(mode))
        throw std::system_error(loaderror::isdevice);
    if (S_ISFIFO(mode))
        throw std::system_error(loaderror::ispipe);
    if (S_ISSOCK(mode))
        throw std::system_error(loaderror::issocket);
    throw std::system_error(loaderror::notafile);
}

std::string readall(const std::string& path)
{
    // Without waiting: a named pipe opens at once instead of waiting for a
    // writer, and is refused by its kind below without a read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        // A socket cannot be opened at all; its kind says more than the system's reason.
        struct stat info;
        if (error == ENXIO && ::stat(path.c_str(), &info) == 0)
            checkkind(info.st_mode);
        fail(error);
    }
    const descriptor file(fd);
    struct stat info;
    if (::fstat(file.get(), &info) != 0)
        fail(errno);
    checkkind(info.st_mode);
    if (static_cast<unsigned long long>(info.st_size) > batlimit)
        throw std::system_error(loaderror::toolarge);
    // The file may grow while it is read: one byte past the limit tells.
    std::string bytes(batlimit + 1, '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t read = ::read(file.get(), bytes.data() + got, bytes.size() - got);
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0)
            fail(errno);
        if (read == 0)
            break;
        got += static_cast<std::size_t>(read);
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
