// Kelmora: saving on Linux, macOS and other POSIX systems.
#include "core/fileops.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <new>
#include <optional>
#include <random>
#include <system_error>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/xattr.h>
#endif

#include "core/batsave.h"
#include "core/fileops_posix.h"

namespace kelmora::fileops {

systemcalls& calls()
{
    static systemcalls table{
        .open = [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
        .read = [](int descriptor, void* bytes, std::size_t count,
                    off_t offset) { return ::pread(descriptor, bytes, count, offset); },
        .write = [](int descriptor, const void* bytes, std::size_t count,
                     off_t offset) { return ::pwrite(descriptor, bytes, count, offset); },
        .truncate = [](int descriptor, off_t size) { return ::ftruncate(descriptor, size); },
        .reserve =
            [](int descriptor, off_t size) {
#ifdef __linux__
                return ::fallocate(descriptor, FALLOC_FL_KEEP_SIZE, 0, size);
#else
                (void)descriptor, (void)size;
                errno = EOPNOTSUPP;
                return -1;
#endif
            },
        .flush = [](int descriptor) { return ::fsync(descriptor); },
        .close = [](int descriptor) { return ::close(descriptor); },
        .lock = [](int descriptor, int operation) { return ::flock(descriptor, operation); },
        .link
        = [](const char* from, const char* to) { return ::linkat(AT_FDCWD, from, AT_FDCWD, to, AT_SYMLINK_FOLLOW); },
        .rename = [](const char* from, const char* to) { return ::rename(from, to); },
        .unlink = [](const char* path) { return ::unlink(path); },
    };
    return table;
}

namespace {

// As many links in a row as Linux itself follows before it gives up.
constexpr int maxlinks = 40;

[[noreturn]] void fail(int error)
{
    throw std::system_error(error != 0 ? error : EIO, std::generic_category());
}

bool isreason(const std::system_error& failure, int error)
{
    return failure.code() == std::error_code(error, std::generic_category());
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

// The names in a path, last first, without the empty ones and ".".
std::vector<std::string> partsof(const std::string& path)
{
    std::vector<std::string> parts;
    for (std::size_t start = 0; start <= path.size();) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        if (end > start && path.compare(start, end - start, ".") != 0)
            parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    std::reverse(parts.begin(), parts.end());
    return parts;
}

std::string join(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    return folder.ends_with('/') ? folder + name : folder + '/' + name;
}

// The folder that holds `folder`, which has no links in it.
std::string parentof(const std::string& folder)
{
    if (folder.empty() || folder == ".." || folder.ends_with("/.."))
        return join(folder, "..");
    const auto cut = folder.rfind('/');
    if (cut == std::string::npos)
        return "";
    return cut == 0 ? "/" : folder.substr(0, cut);
}

// The kernel's rule for links in shared folders (fs.protected_symlinks), kept
// whatever the system is set to, since the save follows links itself: a link in
// a sticky folder that anyone may write is followed only for its owner, or when
// it is the folder owner's. Otherwise anyone could make another user's save
// overwrite a file of that user's.
void refuseplanted(const std::string& folder, const struct stat& link)
{
    struct stat shared;
    if (stat(folder.empty() ? "." : folder.c_str(), &shared) != 0)
        fail(errno);
    const bool open = (shared.st_mode & S_ISVTX) != 0 && (shared.st_mode & S_IWOTH) != 0;
    if (open && link.st_uid != geteuid() && link.st_uid != shared.st_uid)
        fail(EACCES);
}

// The file an open for output would write, following every link on the way, in
// the folders as at the end, even to a file that does not exist yet. `found`
// receives its status; `exists` is false when there is nothing there.
std::string finaltarget(const std::string& path, struct stat& found, bool& exists)
{
    std::string reached = path.starts_with('/') ? "/" : ""; // free of links
    std::vector<std::string> ahead = partsof(path);
    int links = 0;
    while (!ahead.empty()) {
        const std::string name = std::move(ahead.back());
        ahead.pop_back();
        if (name == "..") {
            reached = parentof(reached);
            continue;
        }
        const std::string next = join(reached, name);
        if (lstat(next.c_str(), &found) != 0) {
            if (errno != ENOENT || !ahead.empty())
                fail(errno);
            exists = false;
            return next;
        }
        if (S_ISLNK(found.st_mode)) {
            if (++links > maxlinks)
                fail(ELOOP);
            refuseplanted(reached, found);
            const std::string linked = readlink(next, found.st_size);
            if (linked.starts_with('/'))
                reached = "/";
            const std::vector<std::string> more = partsof(linked);
            ahead.insert(ahead.end(), more.begin(), more.end());
            continue;
        }
        if (!ahead.empty() && !S_ISDIR(found.st_mode))
            fail(ENOTDIR);
        reached = next;
    }
    // A last ".." leaves `found` describing what came before it.
    if (lstat(reached.empty() ? "." : reached.c_str(), &found) != 0)
        fail(errno);
    exists = true;
    return reached;
}

// True when the file carries what a new file in its place would lack: an access
// control list or any other extended attribute but a security label, which the
// system gives every file. Where the answer is unsure, it counts as carrying one.
bool carriesattributes(const std::string& path)
{
#ifdef __linux__
    const ssize_t size = llistxattr(path.c_str(), nullptr, 0);
    if (size < 0)
        return errno != ENOTSUP && errno != ENOSYS;
    std::string names(static_cast<std::size_t>(size), '\0');
    const ssize_t length = llistxattr(path.c_str(), names.data(), names.size());
    if (length < 0)
        return true;
    names.resize(static_cast<std::size_t>(length));
    for (std::size_t start = 0; start < names.size();) {
        const std::size_t end = std::min(names.find('\0', start), names.size());
        if (names.compare(start, 9, "security.") != 0)
            return true;
        start = end + 1;
    }
    return false;
#else
    (void)path;
    return false;
#endif
}

void writeall(int descriptor, std::string_view bytes)
{
    off_t offset = 0;
    while (static_cast<std::size_t>(offset) < bytes.size()) {
        const ssize_t written = calls().write(descriptor, bytes.data() + offset, bytes.size() - offset, offset);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            fail(errno);
        offset += written;
    }
}

// The file's bytes, or a refusal (ENOMEM) where they do not fit in memory.
std::string readall(int descriptor, off_t size)
{
    std::string bytes;
    try {
        bytes.resize(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
        fail(ENOMEM);
    }
    std::size_t offset = 0;
    while (offset < bytes.size()) {
        const ssize_t got
            = calls().read(descriptor, bytes.data() + offset, bytes.size() - offset, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            fail(errno);
        if (got == 0)
            break;
        offset += static_cast<std::size_t>(got);
    }
    bytes.resize(offset);
    return bytes;
}

// A file the save opened: closed when the save is done with it, and the name it
// was given removed again unless the file took its place. A close that fails is
// no failed save: it comes after the flush, which has put the bytes on disk, and
// Linux closes the file all the same.
class openfile {
public:
    explicit openfile(int descriptor)
        : descriptor_(descriptor)
    {
    }
    ~openfile()
    {
        if (descriptor_ >= 0)
            calls().close(descriptor_);
        if (!name_.empty())
            calls().unlink(name_.c_str());
    }
    openfile(openfile&& other) noexcept
        : descriptor_(std::exchange(other.descriptor_, -1))
        , name_(std::move(other.name_))
    {
        other.name_.clear();
    }
    openfile(const openfile&) = delete;
    openfile& operator=(const openfile&) = delete;
    openfile& operator=(openfile&&) = delete;

    int descriptor() const { return descriptor_; }
    const std::string& name() const { return name_; }
    void named(std::string name) { name_ = std::move(name); }
    // The name is the file's own now, to stay.
    void keepname() { name_.clear(); }

    void renameto(const std::string& path)
    {
        if (calls().rename(name_.c_str(), path.c_str()) != 0)
            fail(errno);
        name_.clear();
    }

private:
    int descriptor_;
    std::string name_;
};

// Temporary files of Kelmora's own are named .kelmora-XXXXXXXX.tmp, with eight
// hexadecimal digits.
constexpr std::string_view temporaryprefix = ".kelmora-", temporarysuffix = ".tmp";
constexpr std::size_t temporarydigits = 8;

std::string temporaryname(const std::string& folder)
{
    static std::mt19937 random{std::random_device{}()};
    char digits[temporarydigits + 1];
    std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(random()));
    return join(folder, std::string(temporaryprefix) + digits + std::string(temporarysuffix));
}

bool istemporaryname(std::string_view name)
{
    if (name.size() != temporaryprefix.size() + temporarydigits + temporarysuffix.size()
        || !name.starts_with(temporaryprefix) || !name.ends_with(temporarysuffix))
        return false;
    const std::string_view digits = name.substr(temporaryprefix.size(), temporarydigits);
    return std::all_of(
        digits.begin(), digits.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

// A fresh file in `folder`, opened for the save alone. Where the system allows,
// it has no name until it is complete, so a save killed before then leaves
// nothing behind; the link to it under /proc names it later. Elsewhere it is
// made under a temporary name, exclusively, so that no other file is ever opened
// by mistake. Either way it is locked while the save holds it, so that the next
// save in the folder can tell a named one of a killed save from another save's.
// Its permissions follow the system's rule for new files (0666 less the umask),
// as a plain open would give.
openfile createtemporary(const std::string& folder)
{
#ifdef O_TMPFILE
    if (allowed("/proc/self/fd", X_OK)) {
        const int descriptor = calls().open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (descriptor >= 0) {
            (void)calls().lock(descriptor, LOCK_EX | LOCK_NB);
            return openfile(descriptor);
        }
        // Refused by a file system or a kernel without nameless files.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            fail(errno);
    }
#endif
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::string path = temporaryname(folder);
        const int descriptor = calls().open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
        if (descriptor >= 0) {
            openfile made(descriptor);
            made.named(std::move(path));
            (void)calls().lock(descriptor, LOCK_EX | LOCK_NB);
            return made;
        }
        if (errno != EEXIST)
            fail(errno);
    }
    fail(EEXIST);
}

// Gives the complete nameless file a name: `path` itself for a new file, which
// then needs no rename; otherwise a temporary name beside it.
void givename(openfile& file, const std::string& path, bool exists)
{
    const std::string self = "/proc/self/fd/" + std::to_string(file.descriptor());
    if (!exists) {
        if (calls().link(self.c_str(), path.c_str()) == 0) {
            file.named(path);
            return;
        }
        if (errno != EEXIST) // made by someone else meanwhile: replaced as an earlier file
            fail(errno);
    }
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::string temporary = temporaryname(folderof(path));
        if (calls().link(self.c_str(), temporary.c_str()) == 0) {
            file.named(std::move(temporary));
            return;
        }
        if (errno != EEXIST)
            fail(errno);
    }
    fail(EEXIST);
}

// Removes what saves in `folder` that were killed left behind: temporary files
// of the saving user's that no save holds locked any more.
void sweep(const std::string& folder)
{
    DIR* listing = opendir(folder.c_str());
    if (listing == nullptr)
        return;
    while (const dirent* entry = readdir(listing)) {
        if (!istemporaryname(entry->d_name))
            continue;
        const std::string path = join(folder, entry->d_name);
        const int descriptor = calls().open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
        if (descriptor < 0)
            continue;
        struct stat found;
        if (fstat(descriptor, &found) == 0 && S_ISREG(found.st_mode) && found.st_uid == geteuid()
            && calls().lock(descriptor, LOCK_EX | LOCK_NB) == 0)
            calls().unlink(path.c_str());
        calls().close(descriptor);
    }
    closedir(listing);
}

// Makes a rename survive a power cut. Some file systems cannot flush a folder;
// the new file is in place by then, so that is not a failed save.
void flushfolder(const std::string& folder)
{
    const int descriptor = calls().open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (descriptor < 0)
        return;
    (void)calls().flush(descriptor);
    calls().close(descriptor);
}

// Waits for another save of the same file, which is done in milliseconds; a lock
// held for longer is another program's, and the save is refused rather than
// left hanging on it. A file system that keeps no locks is written unlocked.
void lockalone(int descriptor)
{
    for (int waited = 0;; ++waited) {
        if (calls().lock(descriptor, LOCK_EX | LOCK_NB) == 0)
            return;
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK)
            return;
        if (waited == 100)
            fail(EWOULDBLOCK);
        const timespec pause{0, 10'000'000};
        nanosleep(&pause, nullptr);
    }
}

// Claims the disk space for `size` bytes before any old byte is touched, without
// changing the file's size, so a full disk is found while the file is as it was.
// Not every file system can (ext2, FAT, many network and FUSE ones).
void reserve(int descriptor, off_t size)
{
    if (size > 0 && calls().reserve(descriptor, size) != 0 && errno != EOPNOTSUPP && errno != ENOSYS)
        fail(errno);
}

// After a failed write in place: the earlier bytes again, written from the
// start of the emptied file. Where even emptying it fails, the beginning of the
// new bytes stays rather than the earlier bytes over them. The failure that led
// here is the one reported, whatever happens now.
void giveback(int descriptor, const std::string& earlier) noexcept
{
    try {
        if (calls().truncate(descriptor, 0) != 0)
            return;
        writeall(descriptor, earlier);
        (void)calls().flush(descriptor);
    } catch (const std::system_error&) {
    }
}

bool roomless(const std::system_error& failure)
{
    return isreason(failure, ENOSPC) || isreason(failure, EDQUOT) || isreason(failure, ENAMETOOLONG);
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
    destination file{finaltarget(path, found, exists), exists};
    if (!exists)
        return file;
    refuseunlessfile(found.st_mode);
    if (!allowed(file.path, W_OK))
        fail(errno);
    file.kept = found.st_mode & 07777;

    // A rename is invisible only for the user's own file (owner and group) with
    // no other name and nothing a new file would lack, in a folder that is not
    // sticky, gives new files the user's group and lets the user make and
    // rename files.
    const std::string folder = folderof(file.path);
    struct stat parent;
    const bool replaceable = found.st_nlink == 1 && found.st_uid == geteuid() && found.st_gid == getegid()
        && stat(folder.c_str(), &parent) == 0 && (parent.st_mode & S_ISVTX) == 0
        && ((parent.st_mode & S_ISGID) == 0 || parent.st_gid == found.st_gid) && allowed(folder, W_OK | X_OK)
        && !carriesattributes(file.path);
    file.inplace = !replaceable;
    return file;
}

void replace(const destination& file, std::string_view bytes)
{
    const std::string folder = folderof(file.path);
    try {
        openfile temporary = createtemporary(folder);
        if (file.exists)
            (void)fchmod(temporary.descriptor(), static_cast<mode_t>(file.kept));
        writeall(temporary.descriptor(), bytes);
        if (calls().flush(temporary.descriptor()) != 0)
            fail(errno);
        if (temporary.name().empty())
            givename(temporary, file.path, file.exists);
        // Still open, and so still locked, until it is in place: the next save
        // in the folder would take it for a killed save's otherwise.
        if (temporary.name() == file.path)
            temporary.keepname();
        else
            temporary.renameto(file.path);
    } catch (const std::system_error& failure) {
        if (!file.exists || !roomless(failure))
            throw;
        overwrite(file, bytes);
        return;
    }
    flushfolder(folder);
    sweep(folder);
}

void overwrite(const destination& file, std::string_view bytes)
{
    // The path is the end of any links already, so a link put in its place
    // since is refused rather than followed; and non-blocking, so a named pipe
    // put there cannot hang the save: it is refused below. The earlier bytes
    // are read to be given back on a failure; a file the user may write but
    // not read cannot have them back.
    constexpr int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    bool readable = true;
    int descriptor = calls().open(file.path.c_str(), O_RDWR | flags, 0);
    if (descriptor < 0 && errno == EACCES) {
        readable = false;
        descriptor = calls().open(file.path.c_str(), O_WRONLY | flags, 0);
    }
    if (descriptor < 0)
        fail(errno);
    openfile target(descriptor);
    struct stat found;
    if (fstat(descriptor, &found) != 0)
        fail(errno);
    refuseunlessfile(found.st_mode);

    // Emptied before the new bytes go in, as an open for output does: a save
    // cut short at any point leaves the old bytes or a beginning of the new
    // ones, never new bytes followed by old ones.
    lockalone(descriptor);
    const std::optional<std::string> earlier
        = readable ? std::optional(readall(descriptor, found.st_size)) : std::nullopt;
    reserve(descriptor, static_cast<off_t>(bytes.size()));
    try {
        if (calls().truncate(descriptor, 0) != 0)
            fail(errno);
        writeall(descriptor, bytes);
    } catch (const std::system_error&) {
        if (earlier)
            giveback(descriptor, *earlier);
        throw;
    }
    if (calls().flush(descriptor) != 0)
        fail(errno);
}

} // namespace kelmora::fileops
