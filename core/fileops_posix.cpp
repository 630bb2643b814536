// Kelmora: the system's part of saving and reading on Linux. The folder of the
// file is resolved once and held open; every later call is made relative to its
// descriptor, so no folder renamed or swapped for a link meanwhile can lead the
// save elsewhere.
#include "core/fileops.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <new>
#include <system_error>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <time.h>
#include <unistd.h>

#include "core/fileerror.h"
#include "core/fileops_posix.h"

namespace kelmora::fileops {

systemcalls& calls()
{
    static systemcalls table{
        .open = [](int folder, const char* name, int flags,
                    mode_t mode) { return ::openat(folder, name, flags | O_CLOEXEC, mode); },
        .openpath =
            [](int folder, const char* path, int flags, std::uint64_t resolve) {
                open_how how{};
                how.flags = static_cast<std::uint64_t>(flags);
                how.resolve = resolve;
                return static_cast<int>(::syscall(SYS_openat2, folder, path, &how, sizeof how));
            },
        .stat =
            [](int folder, const char* name, struct stat* found) {
                return ::fstatat(folder, name, found, AT_SYMLINK_NOFOLLOW | (*name == '\0' ? AT_EMPTY_PATH : 0));
            },
        .readlink = [](int folder, const char* name, char* target,
                        std::size_t size) { return ::readlinkat(folder, name, target, size); },
        .access = [](int folder, const char* name, int how) { return ::faccessat(folder, name, how, AT_EACCESS); },
        .xattrs = [](const char* path, char* names, std::size_t size) { return ::llistxattr(path, names, size); },
        .chmod = [](int descriptor, mode_t mode) { return ::fchmod(descriptor, mode); },
        .read = [](int descriptor, void* bytes, std::size_t count,
                    off_t offset) { return ::pread(descriptor, bytes, count, offset); },
        .write = [](int descriptor, const void* bytes, std::size_t count,
                     off_t offset) { return ::pwrite(descriptor, bytes, count, offset); },
        .truncate = [](int descriptor, off_t size) { return ::ftruncate(descriptor, size); },
        .reserve = [](int descriptor, off_t size) { return ::fallocate(descriptor, FALLOC_FL_KEEP_SIZE, 0, size); },
        .flush = [](int descriptor) { return ::fsync(descriptor); },
        .close = [](int descriptor) { return ::close(descriptor); },
        .lock = [](int descriptor, int operation) { return ::flock(descriptor, operation); },
        .rename = [](int folder, const char* from, const char* to) { return ::renameat(folder, from, folder, to); },
        .unlink = [](int folder, const char* name) { return ::unlinkat(folder, name, 0); },
    };
    return table;
}

void handle::close() noexcept
{
    if (native_ >= 0)
        (void)calls().close(static_cast<int>(std::exchange(native_, -1)));
}

namespace {

// As many links in a row as Linux itself follows before it gives up.
constexpr int maxlinks = 40;

[[noreturn]] void fail(int error)
{
    throw std::system_error(error != 0 ? error : EIO, std::generic_category());
}

int fd(const handle& held)
{
    return static_cast<int>(held.get());
}

handle openat(int folder, const std::string& name, int flags, mode_t mode = 0)
{
    const int opened = calls().open(folder, name.c_str(), flags, mode);
    if (opened < 0)
        fail(errno);
    return handle(opened);
}

// A folder held for what it leads to, not for its bytes; it needs no right to
// read it.
handle openfolder(int folder, const std::string& name)
{
    return openat(folder, name, O_PATH | O_DIRECTORY | O_NOFOLLOW);
}

struct stat statof(int folder, const std::string& name = "")
{
    struct stat found;
    if (calls().stat(folder, name.c_str(), &found) != 0)
        fail(errno);
    return found;
}

void refuseunlessfile(mode_t mode)
{
    if (S_ISREG(mode))
        return;
    if (S_ISDIR(mode))
        throw std::system_error(fileerror::isfolder);
    if (S_ISCHR(mode) || S_ISBLK(mode))
        throw std::system_error(fileerror::isdevice);
    if (S_ISFIFO(mode))
        throw std::system_error(fileerror::ispipe);
    if (S_ISSOCK(mode))
        throw std::system_error(fileerror::issocket);
    throw std::system_error(fileerror::notafile);
}

// The kernel's rule for links in shared folders (fs.protected_symlinks), kept
// whatever the system is set to, since the save follows links itself: a link in
// a sticky folder that anyone may write is followed only for its owner, or when
// it is the folder owner's. Otherwise anyone could make another user's save
// overwrite a file of that user's.
void refuseplanted(int folder, const struct stat& link)
{
    const struct stat shared = statof(folder);
    const bool open = (shared.st_mode & S_ISVTX) != 0 && (shared.st_mode & S_IWOTH) != 0;
    if (open && link.st_uid != geteuid() && link.st_uid != shared.st_uid)
        fail(EACCES);
}

std::string readlink(int folder, const std::string& name, off_t size)
{
    std::string target(static_cast<std::size_t>(size > 0 ? size : 255) + 1, '\0');
    const ssize_t length = calls().readlink(folder, name.c_str(), target.data(), target.size());
    if (length < 0)
        fail(errno);
    if (static_cast<std::size_t>(length) == target.size())
        fail(ENAMETOOLONG);
    target.resize(static_cast<std::size_t>(length));
    return target;
}

// The names of `path` in reverse, to be taken from the back; empty ones and
// "." say nothing.
void pushnames(const std::filesystem::path& path, std::vector<std::string>& ahead)
{
    std::vector<std::string> names;
    for (const std::filesystem::path& part : path.relative_path())
        if (!part.empty() && part != ".")
            names.push_back(part.native());
    ahead.insert(ahead.end(), names.rbegin(), names.rend());
}

struct resolved {
    target file;
    struct stat found {};
};

// Walks the path as an open for output would, following every link on the way,
// also to a file that does not exist yet; each folder is opened through the one
// before it. Where no link leads to the folder, it is held in one call that
// refuses any link on the way (openat2 with RESOLVE_NO_SYMLINKS), so nothing
// can be swapped there either.
resolved resolve(const std::string& path)
{
    const std::filesystem::path given(path);
    const std::filesystem::path parent = given.parent_path();
    resolved at;
    std::vector<std::string> ahead;
    const int held = calls().openpath(
        AT_FDCWD, parent.empty() ? "." : parent.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC, RESOLVE_NO_SYMLINKS);
    if (held >= 0) {
        at.file.folder = handle(held);
        ahead.push_back(given.filename().native());
    } else {
        // A link on the way, or a kernel or sandbox without the call.
        if (errno != ELOOP && errno != ENOSYS && errno != EPERM)
            fail(errno);
        at.file.folder = openfolder(AT_FDCWD, given.is_absolute() ? "/" : ".");
        pushnames(given, ahead);
    }
    int links = 0;
    for (;;) {
        // What is left names a folder: a link to ".", or a last "..".
        if (ahead.empty())
            throw std::system_error(fileerror::isfolder);
        const std::string name = std::move(ahead.back());
        ahead.pop_back();
        const int folder = fd(at.file.folder);
        if (name == "..") {
            at.file.folder = openfolder(folder, "..");
            continue;
        }
        if (calls().stat(folder, name.c_str(), &at.found) != 0) {
            if (errno != ENOENT || !ahead.empty())
                fail(errno);
            at.file.name = name;
            return at;
        }
        if (S_ISLNK(at.found.st_mode)) {
            if (++links > maxlinks)
                fail(ELOOP);
            refuseplanted(folder, at.found);
            const std::filesystem::path linked = readlink(folder, name, at.found.st_size);
            if (linked.is_absolute())
                at.file.folder = openfolder(AT_FDCWD, "/");
            pushnames(linked, ahead);
            continue;
        }
        if (ahead.empty()) {
            at.file.name = name;
            at.file.exists = true;
            return at;
        }
        at.file.folder = openfolder(folder, name);
    }
}

// True when the file carries what a new file in its place would lack: an access
// control list or any other extended attribute but a security label, which the
// system gives every file. Asked through the held folder's entry in /proc;
// where the answer is unsure, it counts as carrying one.
bool carriesattributes(const target& file)
{
    const std::string path = "/proc/self/fd/" + std::to_string(file.folder.get()) + '/' + file.name;
    const ssize_t size = calls().xattrs(path.c_str(), nullptr, 0);
    if (size <= 0)
        return size < 0 && errno != ENOTSUP && errno != ENOSYS;
    std::string names(static_cast<std::size_t>(size), '\0');
    const ssize_t length = calls().xattrs(path.c_str(), names.data(), names.size());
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

// Up to `size` bytes from the start; fewer where the file is shorter.
std::string readall(int descriptor, std::size_t size)
{
    std::string bytes;
    try {
        bytes.resize(size);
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

// Locks the file unless another save holds it; a file system that keeps no
// locks lets every save through.
bool trylock(int descriptor)
{
    for (;;) {
        if (calls().lock(descriptor, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno != EINTR)
            return errno != EWOULDBLOCK;
    }
}

// Tries again while another save of the same file is at work, which is done in
// milliseconds; one that holds on for longer is another program's, and the
// save is refused rather than left hanging on it.
template <typename Attempt>
void waitfor(Attempt attempt)
{
    for (int waited = 0; !attempt(); ++waited) {
        if (waited == 100)
            fail(EWOULDBLOCK);
        const timespec pause{0, 10'000'000};
        nanosleep(&pause, nullptr);
    }
}

// The temporary file's name: the file's own, hidden, with Kelmora's ending, cut
// short where the whole would be longer than a name may be. The next save of
// the same file finds what a killed save left under it. No nameless temporary
// file (O_TMPFILE): FAT, the file system of most DOS disks and memory cards,
// has none, so the named one is needed anyway, and beside it a nameless one
// would only spare a leftover that the next save replaces.
std::string temporaryname(const std::string& name)
{
    constexpr std::string_view ending = ".kelmora";
    constexpr std::size_t longest = 255;
    return '.' + name.substr(0, longest - 1 - ending.size()) + std::string(ending);
}

// Removes a temporary file of that name that no save holds any more, as a
// killed save leaves it; gives false while another save holds it.
bool clearleftover(int folder, const std::string& name)
{
    const int opened = calls().open(folder, name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0);
    if (opened < 0) {
        if (errno == ENOENT)
            return true;
        fail(errno);
    }
    const handle leftover(opened);
    const struct stat found = statof(opened);
    if (!S_ISREG(found.st_mode) || found.st_uid != geteuid())
        fail(EEXIST);
    if (!trylock(opened))
        return false;
    if (calls().unlink(folder, name.c_str()) != 0 && errno != ENOENT)
        fail(errno);
    return true;
}

// Makes a rename survive a power cut. Some file systems cannot flush a folder;
// the new file is in place by then, so that is not a failed save.
void flushfolder(int folder)
{
    const int opened = calls().open(folder, ".", O_RDONLY | O_DIRECTORY, 0);
    if (opened < 0)
        return;
    const handle held(opened);
    (void)calls().flush(opened);
}

} // namespace

bool isseparator(char c)
{
    return c == '/';
}

bool noroom(const std::error_code& reason)
{
    return reason == std::error_code(ENOSPC, std::generic_category())
        || reason == std::error_code(EDQUOT, std::generic_category())
        || reason == std::error_code(ENAMETOOLONG, std::generic_category());
}

target examine(const std::string& path)
{
    resolved at = resolve(path);
    target& file = at.file;
    if (!file.exists)
        return std::move(file);
    refuseunlessfile(at.found.st_mode);
    const int folder = fd(file.folder);
    if (calls().access(folder, file.name.c_str(), W_OK) != 0)
        fail(errno);
    file.keep = at.found.st_mode & 07777;

    // A rename is invisible only for the user's own file (owner and group) with
    // no other name and nothing a new file would lack, in a folder that is not
    // sticky, gives new files the user's group and lets the user make and
    // rename files.
    if (at.found.st_nlink != 1 || at.found.st_uid != geteuid() || at.found.st_gid != getegid())
        return std::move(file);
    const struct stat parent = statof(folder);
    file.replaceable = (parent.st_mode & S_ISVTX) == 0
        && ((parent.st_mode & S_ISGID) == 0 || parent.st_gid == at.found.st_gid)
        && calls().access(folder, ".", W_OK | X_OK) == 0 && !carriesattributes(file);
    return std::move(file);
}

// Made exclusively, so that no other file is ever opened by mistake, and locked
// while the save holds it, so that the next save of the file can tell a killed
// save's leftover (removed) from another save at work (waited for). Its
// permissions follow the system's rule for new files (0666 less the umask), as
// a plain open would give, or the earlier file's; made the owner's alone until
// it takes them, so that no one the earlier file shuts out can open it first
// and read the new bytes later.
tempfile::tempfile(const target& file)
    : file_(file)
    , name_(temporaryname(file.name))
{
    const int folder = fd(file.folder);
    waitfor([&] {
        for (;;) {
            const int made = calls().open(
                folder, name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY, file.exists ? 0600 : 0666);
            if (made >= 0) {
                handle_ = handle(made);
                return true;
            }
            if (errno != EEXIST)
                fail(errno);
            if (!clearleftover(folder, name_))
                return false;
        }
    });
    (void)trylock(fd(handle_));
    if (file.exists && calls().chmod(fd(handle_), static_cast<mode_t>(file.keep)) != 0) {
        const int error = errno;
        (void)calls().unlink(folder, name_.c_str());
        fail(error);
    }
}

// The name is removed only while it is still this file's: one removed as a
// killed save's has the name of another save's file now.
tempfile::~tempfile()
{
    struct stat found;
    if (!placed_ && calls().stat(fd(handle_), "", &found) == 0 && found.st_nlink > 0)
        (void)calls().unlink(fd(file_.folder), name_.c_str());
    handle_.close();
}

void tempfile::write(std::string_view bytes)
{
    writeall(fd(handle_), bytes);
}

void tempfile::flush()
{
    if (calls().flush(fd(handle_)) != 0)
        fail(errno);
}

// Still open, and so still locked, until it is in place: the next save of the
// file would take it for a killed save's otherwise.
void tempfile::place()
{
    // Removed as a killed save's before it was locked: it is no longer the
    // temporary file, and the rename would move another save's.
    if (statof(fd(handle_)).st_nlink == 0)
        fail(ENOENT);
    if (calls().rename(fd(file_.folder), name_.c_str(), file_.name.c_str()) != 0)
        fail(errno);
    placed_ = true;
    flushfolder(fd(file_.folder));
}

// Never following a link, so a link put in the file's place since is refused
// rather than followed; and non-blocking, so a named pipe put there cannot hang
// the save: it is refused by its kind.
samefile::samefile(const target& file)
{
    constexpr int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
    const int folder = fd(file.folder);
    int opened = calls().open(folder, file.name.c_str(), O_RDWR | flags, 0);
    if (opened < 0 && errno == EACCES) {
        readable_ = false;
        opened = calls().open(folder, file.name.c_str(), O_WRONLY | flags, 0);
    }
    if (opened < 0)
        fail(errno);
    handle_ = handle(opened);
    const struct stat found = statof(opened);
    refuseunlessfile(found.st_mode);
    size_ = static_cast<std::uint64_t>(found.st_size);
    waitfor([opened] { return trylock(opened); });
}

std::optional<std::string> samefile::read()
{
    if (!readable_)
        return std::nullopt;
    return readall(fd(handle_), static_cast<std::size_t>(size_));
}

// Not every file system can (ext2, FAT, many network and FUSE ones).
void samefile::reserve(std::size_t size)
{
    if (size > 0 && calls().reserve(fd(handle_), static_cast<off_t>(size)) != 0 && errno != EOPNOTSUPP
        && errno != ENOSYS)
        fail(errno);
}

void samefile::empty()
{
    if (calls().truncate(fd(handle_), 0) != 0)
        fail(errno);
}

void samefile::write(std::string_view bytes)
{
    writeall(fd(handle_), bytes);
}

void samefile::flush()
{
    if (calls().flush(fd(handle_)) != 0)
        fail(errno);
}

std::string readsmall(const std::string& path, std::size_t limit)
{
    const int opened = calls().open(AT_FDCWD, path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY, 0);
    if (opened < 0) {
        const int error = errno;
        // A socket cannot be opened at all; its kind says more than the system's reason.
        struct stat found;
        if (error == ENXIO && calls().stat(AT_FDCWD, path.c_str(), &found) == 0)
            refuseunlessfile(found.st_mode);
        fail(error);
    }
    const handle file(opened);
    const struct stat found = statof(opened);
    refuseunlessfile(found.st_mode);
    if (static_cast<std::uintmax_t>(found.st_size) > limit)
        throw std::system_error(fileerror::toolarge);
    // The file may grow while it is read: one byte past the limit tells.
    std::string bytes = readall(opened, limit + 1);
    if (bytes.size() > limit)
        throw std::system_error(fileerror::toolarge);
    return bytes;
}

} // namespace kelmora::fileops
