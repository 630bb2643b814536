// Kelmora tests: the test helpers on Linux and other POSIX systems.
#include "testsupport.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#ifdef __linux__
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/xattr.h>
#endif

#include "core/fileops_posix.h"

namespace {

[[noreturn]] void fail(const char* what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

bool root()
{
    return geteuid() == 0;
}

uid_t nobody()
{
    const passwd* user = getpwnam("nobody");
    return user ? user->pw_uid : 65534;
}

gid_t nogroup()
{
    const group* found = getgrnam("nogroup");
    return found ? found->gr_gid : 65534;
}

constexpr unsigned stranger = 4242;

// A path as one word of a shell command.
std::string quoted(const std::filesystem::path& path)
{
    std::string word = "'";
    for (const char c : path.string())
        word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return word + "'";
}

void chown(const std::filesystem::path& path, uid_t user, gid_t group)
{
    if (root() && lchown(path.c_str(), user, group) != 0)
        fail("changing the owner");
}

// True when the scratch folders' disk keeps user attributes and access lists.
bool keepsattributes()
{
#ifdef __linux__
    const scratchfolder probe;
    const std::filesystem::path file = probe.path() / "probe";
    scratchfolder::write(file, "");
    return setxattr(file.c_str(), "user.kelmora", "1", 1, 0) == 0
        && std::system(("setfacl -m u:nobody:r " + quoted(file) + " 2>/dev/null").c_str()) == 0;
#else
    return false;
#endif
}

bool canmakeext2()
{
    return root() && access("/dev/loop-control", F_OK) == 0 && std::system("command -v mkfs.ext2 >/dev/null") == 0;
}

} // namespace

ordinaryuser::ordinaryuser()
{
    if (!root())
        return;
    std::vector<gid_t> groups(static_cast<std::size_t>(getgroups(0, nullptr)));
    if (getgroups(static_cast<int>(groups.size()), groups.data()) < 0)
        fail("getgroups");
    groups_.assign(groups.begin(), groups.end());
    group_ = getegid();
    const gid_t group = nogroup();
    if (setgroups(1, &group) != 0 || setegid(group) != 0 || seteuid(nobody()) != 0)
        fail("switching to nobody");
#ifdef __linux__
    // A change of user makes the process's own /proc entries root's; an ordinary
    // user's program has them as its own.
    (void)prctl(PR_SET_DUMPABLE, 1);
#endif
    switched_ = true;
}

ordinaryuser::~ordinaryuser()
{
    if (!switched_)
        return;
    const std::vector<gid_t> groups(groups_.begin(), groups_.end());
    // Root again first: only root may set the group and the groups.
    (void)!seteuid(0);
    (void)!setegid(group_);
    (void)!setgroups(groups.size(), groups.data());
}

void ordinaryuser::own(const std::filesystem::path& path)
{
    chown(path, nobody(), nogroup());
}

void ordinaryuser::own_keeping_group(const std::filesystem::path& path)
{
    chown(path, nobody(), static_cast<gid_t>(-1));
}

void ordinaryuser::return_to_root(const std::filesystem::path& path)
{
    chown(path, 0, 0);
}

void ordinaryuser::give_to_third_user(const std::filesystem::path& path)
{
    chown(path, stranger, stranger);
}

bool ordinaryuser::switches()
{
    return root();
}

std::string unmet(need what)
{
    switch (what) {
    case need::anotherowner:
        return root() ? "" : "making a file of another owner or group needs root";
    case need::sharelocks:
        return "a file another program holds open never stops a save on POSIX systems";
    case need::tmpfs:
#ifdef __linux__
        return root() ? "" : "mounting a tiny disk needs root";
#else
        return "a tiny disk of its own needs Linux's tmpfs";
#endif
    case need::loopdisk:
        return canmakeext2() ? "" : "an ext2 disk image needs root, loop devices and mkfs.ext2";
    case need::attributes:
    case need::securitylabels: {
        static const bool kept = keepsattributes();
        if (!kept)
            return "the scratch folders' disk keeps no user attributes or access lists, or setfacl is missing";
        return what == need::securitylabels && !root() ? "setting a security label needs root" : "";
    }
    case need::windowscalls:
        return "only Windows sets a file's attributes";
    case need::drivefolders:
        return "a current folder for each drive is Windows' own";
    default:
        return "";
    }
}

void makefifo(const std::filesystem::path& path)
{
    if (mkfifo(path.c_str(), 0666) != 0)
        fail("mkfifo");
}

void makesocket(const std::filesystem::path& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.native().size() >= sizeof address.sun_path)
        throw std::system_error(ENAMETOOLONG, std::generic_category(), "socket path");
    path.native().copy(address.sun_path, sizeof address.sun_path - 1);
    const int descriptor = socket(AF_UNIX, SOCK_STREAM, 0);
    if (descriptor < 0)
        fail("socket");
    const int bound = bind(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    const int error = errno;
    close(descriptor);
    if (bound != 0)
        throw std::system_error(error, std::generic_category(), "bind");
}

std::filesystem::path devicein(const std::filesystem::path&)
{
    return "/dev/null";
}

heldopen::heldopen(const std::filesystem::path&)
{
    throw std::system_error(std::make_error_code(std::errc::not_supported), "files shared for reading only");
}

heldopen::~heldopen() = default;

std::string privatemounts()
{
#ifdef __linux__
    static const std::string why = [] {
        if (!root())
            return std::string("mounting needs root");
        if (unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return "cannot have mounts of this process alone: " + std::generic_category().message(errno);
        return std::string();
    }();
    return why;
#else
    return "mounts of the tests' own need Linux";
#endif
}

tmpfsmount::tmpfsmount(std::string at, const std::string& size)
    : at_(std::move(at))
{
#ifdef __linux__
    if (!root()) {
        why_ = "mounting a file system needs root";
        return;
    }
    if (why_ = privatemounts(); !why_.empty())
        return;
    // Not the sticky, open-to-all default: an ordinary folder, as on a real disk.
    const std::string options = "size=" + size + ",mode=0755";
    mounted_ = ::mount("tmpfs", at_.c_str(), "tmpfs", 0, options.c_str()) == 0;
    if (!mounted_)
        why_ = "cannot mount a tmpfs here: " + std::generic_category().message(errno);
#else
    (void)size;
    why_ = "mounting a tmpfs needs Linux";
#endif
}

void tmpfsmount::unmount()
{
#ifdef __linux__
    if (mounted_)
        umount2(at_.c_str(), MNT_DETACH);
#endif
    mounted_ = false;
}

bindmount::bindmount(const std::filesystem::path& source, std::filesystem::path onto)
    : onto_(std::move(onto))
{
#ifdef __linux__
    if (why_ = privatemounts(); !why_.empty())
        return;
    mounted_ = ::mount(source.c_str(), onto_.c_str(), nullptr, MS_BIND, nullptr) == 0;
    if (!mounted_)
        why_ = "cannot mount a file over another here: " + std::generic_category().message(errno);
#else
    (void)source;
    why_ = "mounting a file over another needs Linux";
#endif
}

bindmount::~bindmount()
{
#ifdef __linux__
    if (mounted_)
        umount2(onto_.c_str(), MNT_DETACH);
#endif
}

ext2disk::ext2disk(const std::filesystem::path& image, std::filesystem::path at, std::size_t size, std::size_t block)
    : at_(std::move(at))
{
    if (why_ = privatemounts(); !why_.empty())
        return;
    scratchfolder::write(image, "");
    std::filesystem::resize_file(image, size);
    // The loop device is freed by itself when the disk is unmounted.
    const std::string made = "mkfs.ext2 -q -F -m 0 -b " + std::to_string(block) + ' ' + quoted(image)
        + " >/dev/null && mount -t ext2 -o loop " + quoted(image) + ' ' + quoted(at_);
    mounted_ = std::system(made.c_str()) == 0;
    if (!mounted_)
        why_ = "cannot make and mount an ext2 disk image: " + made;
}

ext2disk::~ext2disk()
{
#ifdef __linux__
    if (mounted_)
        umount2(at_.c_str(), MNT_DETACH);
#endif
}

std::map<std::string, std::string> attributesof(const std::filesystem::path& file)
{
    std::map<std::string, std::string> found;
#ifdef __linux__
    std::string names(static_cast<std::size_t>(std::max<ssize_t>(llistxattr(file.c_str(), nullptr, 0), 0)), '\0');
    names.resize(static_cast<std::size_t>(std::max<ssize_t>(llistxattr(file.c_str(), names.data(), names.size()), 0)));
    for (std::size_t start = 0; start < names.size(); start = names.find('\0', start) + 1) {
        const std::string name = names.c_str() + start;
        if (name.starts_with("security."))
            continue;
        std::string value(
            static_cast<std::size_t>(std::max<ssize_t>(lgetxattr(file.c_str(), name.c_str(), nullptr, 0), 0)), '\0');
        value.resize(static_cast<std::size_t>(
            std::max<ssize_t>(lgetxattr(file.c_str(), name.c_str(), value.data(), value.size()), 0)));
        found[name] = value;
    }
#else
    (void)file;
#endif
    return found;
}

void setattribute(const std::filesystem::path& file, const std::string& name, const std::string& value)
{
#ifdef __linux__
    if (setxattr(file.c_str(), name.c_str(), value.data(), value.size(), 0) != 0)
        fail("setxattr");
#else
    (void)file, (void)name, (void)value;
    throw std::system_error(std::make_error_code(std::errc::not_supported), "extended attributes");
#endif
}

void setaccesslist(const std::filesystem::path& file)
{
    if (std::system(("setfacl -m u:nobody:rw " + quoted(file)).c_str()) != 0)
        throw std::runtime_error("setfacl failed on " + file.string());
}

struct failingcall::state {
    kelmora::fileops::systemcalls earlier;
    bool fired = false;
    std::size_t written = 0;
};

namespace {

int errorof(callfault fault)
{
    switch (fault) {
    case callfault::failure:
        break;
    case callfault::full:
        return ENOSPC;
    case callfault::longname:
        return ENAMETOOLONG;
    case callfault::locked:
        return EWOULDBLOCK;
    case callfault::unsupported:
        return EOPNOTSUPP;
    }
    return EIO;
}

// The call fails with -1 when `strike` says so; a close closes all the same,
// as on Linux.
template <typename Result, typename... Arguments, typename Strike>
void failonce(std::function<Result(Arguments...)>& call, Strike strike, bool closes = false)
{
    call = [real = call, strike, closes](Arguments... arguments) -> Result {
        if (closes) {
            const Result closed = real(arguments...);
            return strike() ? -1 : closed;
        }
        return strike() ? -1 : real(arguments...);
    };
}

} // namespace

failingcall::failingcall(savecall call, callfault fault, std::size_t after)
    : state_(std::make_shared<state>(state{kelmora::fileops::calls()}))
{
    const int error = errorof(fault);
    // The weak pointer keeps a table copied away from holding its own state.
    const std::weak_ptr<state> weak = state_;
    const auto strike = [weak, error]() {
        const auto now = weak.lock();
        if (!now || now->fired)
            return false;
        now->fired = true;
        errno = error;
        return true;
    };
    kelmora::fileops::systemcalls& table = kelmora::fileops::calls();
    switch (call) {
    case savecall::open:
        if (fault == callfault::full || fault == callfault::longname) {
            // Only a file being made finds no room, or no room for its name.
            table.open = [real = table.open, strike](int folder, const char* name, int flags, mode_t mode) {
                return (flags & O_CREAT) != 0 && strike() ? -1 : real(folder, name, flags, mode);
            };
            break;
        }
        failonce(table.open, strike);
        failonce(table.openpath, strike);
        break;
    case savecall::stat:
        failonce(table.stat, strike);
        break;
    case savecall::read:
        failonce(table.read, strike);
        break;
    case savecall::write:
        // Lets `after` bytes through first, in a short write.
        table.write = [real = table.write, weak, strike, after](
                          int descriptor, const void* bytes, std::size_t count, off_t offset) -> ssize_t {
            const auto now = weak.lock();
            if (now && !now->fired && now->written < after)
                count = std::min(count, after - now->written);
            else if (strike())
                return -1;
            const ssize_t written = real(descriptor, bytes, count, offset);
            if (now && written > 0)
                now->written += static_cast<std::size_t>(written);
            return written;
        };
        break;
    case savecall::truncate:
        failonce(table.truncate, strike);
        break;
    case savecall::reserve:
        failonce(table.reserve, strike);
        break;
    case savecall::flush:
        failonce(table.flush, strike);
        break;
    case savecall::close:
        failonce(table.close, strike, true);
        break;
    case savecall::rename:
        failonce(table.rename, strike);
        break;
    case savecall::unlink:
        failonce(table.unlink, strike);
        break;
    case savecall::lock:
        failonce(table.lock, strike);
        break;
    case savecall::readlink:
        failonce(table.readlink, strike);
        break;
    case savecall::access:
        failonce(table.access, strike);
        break;
    case savecall::xattrs:
        failonce(table.xattrs, strike);
        break;
    case savecall::chmod:
        failonce(table.chmod, strike);
        break;
    case savecall::setattributes:
        throw std::invalid_argument("POSIX systems make no such call");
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

fileidentity identityof(const std::filesystem::path& path)
{
    struct stat found;
    if (stat(path.c_str(), &found) != 0)
        fail("stat");
    return {static_cast<std::uintmax_t>(found.st_ino), found.st_uid, found.st_gid};
}

void bytefolder(const std::string& bytes)
{
    if (mkdir(bytes.c_str(), 0777) != 0)
        fail("mkdir");
}
