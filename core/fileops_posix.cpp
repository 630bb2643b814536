// Kelmora: saving on Linux, macOS and other POSIX systems.
#include "core/fileops.h"

#include <cerrno>
#include <cstdio>
#include <random>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/batsave.h"

namespace kelmora::fileops {

namespace {

// As many links in a row as Linux itself follows before it gives up.
constexpr int maxlinks = 40;

[[noreturn]] void fail(int error)
{
    throw std::system_error(error != 0 ? error : EIO, std::generic_category());
}

std::string folderof(const std::string& path)
{
    const auto cut = path.rfind('/');
    if (cut == std::string::npos)
        return ".";
    return cut == 0 ? "/" : path.substr(0, cut);
}

void refuseunlessfile(mode_t mode)
{
    if (S_ISREG(mode))
        return;
    if (S_ISDIR(mode))
        throw std::system_error(saveerror::isfolder);
    if (S_ISCHR(mode) || S_ISBLK(mode))
        throw std::system_error(saveerror::isdevice);
    if (S_ISFIFO(mode))
        throw std::system_error(saveerror::ispipe);
    if (S_ISSOCK(mode))
        throw std::system_error(saveerror::issocket);
    throw std::system_error(saveerror::notafile);
}

// Asks with the effective user and group, the ones the save runs as.
bool allowed(const std::string& path, int how)
{
    return faccessat(AT_FDCWD, path.c_str(), how, AT_EACCESS) == 0;
}

std::string readlink(const std::string& link, off_t size)
{
    std::string target(static_cast<std::size_t>(size > 0 ? size : 255) + 1, '\0');
    const ssize_t length = ::readlink(link.c_str(), target.data(), target.size());
    if (length < 0)
        fail(errno);
    if (static_cast<std::size_t>(length) == target.size())
        fail(ENAMETOOLONG);
    target.resize(static_cast<std::size_t>(length));
    return target;
}

// The file an open for output would write, following every link to its end,
// even to a file that does not exist yet. `found` receives its status; `exists`
// is false when there is nothing there.
std::string finaltarget(std::string path, struct stat& found, bool& exists)
{
    for (int hop = 0; hop <= maxlinks; ++hop) {
        if (lstat(path.c_str(), &found) != 0) {
            if (errno != ENOENT)
                fail(errno);
            exists = false;
            return path;
        }
        if (!S_ISLNK(found.st_mode)) {
            exists = true;
            return path;
        }
        const std::string linked = readlink(path, found.st_size);
        path = linked.starts_with('/') ? linked : folderof(path) + '/' + linked;
    }
    fail(ELOOP);
}

void writeall(int descriptor, std::string_view bytes)
{
    off_t offset = 0;
    while (static_cast<std::size_t>(offset) < bytes.size()) {
        const ssize_t written = pwrite(descriptor, bytes.data() + offset, bytes.size() - offset, offset);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            fail(errno);
        offset += written;
    }
}

// Claims the disk space for `size` bytes before any old byte is overwritten, so
// a full disk leaves the file as it was. Only Linux offers this without writing.
void reserve(int descriptor, off_t size)
{
#ifdef __linux__
    if (size > 0 && fallocate(descriptor, 0, 0, size) != 0 && errno != EOPNOTSUPP && errno != ENOSYS)
        fail(errno);
#else
    (void)descriptor;
    (void)size;
#endif
}

// A file opened by the save: closed when the save is done with it, and for a
// temporary file removed again unless it was renamed into place.
class openfile {
public:
    openfile(std::string path, int descriptor, bool temporary)
        : path_(std::move(path))
        , descriptor_(descriptor)
        , temporary_(temporary)
    {
    }
    ~openfile()
    {
        if (descriptor_ >= 0)
            ::close(descriptor_);
        if (temporary_)
            unlink(path_.c_str());
    }
    openfile(const openfile&) = delete;
    openfile& operator=(const openfile&) = delete;

    int descriptor() const { return descriptor_; }
    const std::string& path() const { return path_; }

    void flushandclose()
    {
        if (fsync(descriptor_) != 0)
            fail(errno);
        const int closed = ::close(descriptor_);
        descriptor_ = -1;
        if (closed != 0)
            fail(errno);
    }
    void renamedinto(const std::string& destination)
    {
        if (rename(path_.c_str(), destination.c_str()) != 0)
            fail(errno);
        temporary_ = false;
    }

private:
    std::string path_;
    int descriptor_;
    bool temporary_;
};

// A fresh file beside the one it will replace, made exclusively so that no
// other file is ever opened by mistake. Its permissions follow the system's
// rule for new files (0666 less the umask), as a plain open would give.
openfile createtemp(const std::string& folder)
{
    static std::mt19937 random{std::random_device{}()};
    for (int attempt = 0; attempt < 16; ++attempt) {
        char name[32];
        std::snprintf(name, sizeof name, "/.kelmora-%08x.tmp", static_cast<unsigned>(random()));
        const std::string path = folder + name;
        const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
        if (descriptor >= 0)
            return openfile(path, descriptor, true);
        if (errno != EEXIST)
            fail(errno);
    }
    fail(EEXIST);
}

// Makes a rename survive a power cut. Some file systems cannot flush a folder;
// the new file is in place by then, so that is not a failed save.
void flushfolder(const std::string& folder)
{
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    (void)fsync(descriptor);
    ::close(descriptor);
}

} // namespace

bool isseparator(char c)
{
    return c == '/';
}

destination examine(const std::string& path)
{
    struct stat found;
    bool exists = false;
    destination file{finaltarget(path, found, exists)};
    if (!exists)
        return file;
    refuseunlessfile(found.st_mode);
    if (!allowed(file.path, W_OK))
        fail(errno);

    // A rename is invisible only for the user's own file (owner and group) with
    // no other name, in a folder that is not sticky and where the user may make
    // and rename files.
    const std::string folder = folderof(file.path);
    struct stat parent;
    const bool replaceable = found.st_nlink == 1 && found.st_uid == geteuid() && found.st_gid == getegid()
        && stat(folder.c_str(), &parent) == 0 && (parent.st_mode & S_ISVTX) == 0 && allowed(folder, W_OK | X_OK);
    file.inplace = !replaceable;
    return file;
}

void replace(const destination& file, std::string_view bytes)
{
    const std::string folder = folderof(file.path);
    openfile temp = createtemp(folder);
    struct stat earlier;
    if (stat(file.path.c_str(), &earlier) == 0)
        (void)fchmod(temp.descriptor(), earlier.st_mode & 07777);
    writeall(temp.descriptor(), bytes);
    temp.flushandclose();
    temp.renamedinto(file.path);
    flushfolder(folder);
}

void overwrite(const destination& file, std::string_view bytes)
{
    // The path is the end of any links already, so a link put in its place
    // since is refused rather than followed; and non-blocking, so a named pipe
    // put there cannot hang the save: it is refused below.
    const int descriptor = open(file.path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        fail(errno);
    openfile target(file.path, descriptor, false);
    struct stat found;
    if (fstat(descriptor, &found) != 0)
        fail(errno);
    refuseunlessfile(found.st_mode);

    const auto size = static_cast<off_t>(bytes.size());
    reserve(descriptor, size);
    writeall(descriptor, bytes);
    if (ftruncate(descriptor, size) != 0)
        fail(errno);
    target.flushandclose();
}

} // namespace kelmora::fileops
