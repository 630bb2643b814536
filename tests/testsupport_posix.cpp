// Kelmora tests: the test helpers on Linux and other POSIX systems.
#include <cerrno>
#include <string>
#include <system_error>

#include <grp.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/mount.h>
#endif

#include "bindmount.h"
#include "bytenames.h"
#include "fileidentity.h"
#include "needs.h"
#include "ordinaryuser.h"
#include "heldopen.h"
#include "nonfiles.h"
#include "tmpfsmount.h"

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

void ordinaryuser::lend(const std::filesystem::path& path)
{
    if (root() && lchown(path.c_str(), nobody(), nogroup()) != 0)
        fail("lending to nobody");
}

void ordinaryuser::lendowner(const std::filesystem::path& path)
{
    if (root() && lchown(path.c_str(), nobody(), static_cast<gid_t>(-1)) != 0)
        fail("lending to nobody");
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

tmpfsmount::tmpfsmount(std::string at, const std::string& size)
    : at_(std::move(at))
{
#ifdef __linux__
    if (!root()) {
        why_ = "mounting a file system needs root";
        return;
    }
    // Not the sticky, open-to-all default: an ordinary folder, as on a real disk.
    const std::string options = "size=" + size + ",mode=0755";
    mounted_ = mount("tmpfs", at_.c_str(), "tmpfs", 0, options.c_str()) == 0;
    if (!mounted_)
        why_ = "cannot mount a tmpfs here: " + std::generic_category().message(errno);
#else
    why_ = "mounting a tmpfs needs Linux";
#endif
}

heldopen::heldopen(const std::filesystem::path&)
{
    throw std::system_error(std::make_error_code(std::errc::not_supported), "files shared for reading only");
}

heldopen::~heldopen() = default;

bindmount::bindmount(const std::filesystem::path& source, std::filesystem::path onto)
    : onto_(std::move(onto))
{
#ifdef __linux__
    mounted_ = mount(source.c_str(), onto_.c_str(), nullptr, MS_BIND, nullptr) == 0;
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

void tmpfsmount::unmount()
{
#ifdef __linux__
    if (mounted_)
        umount2(at_.c_str(), MNT_DETACH);
#endif
    mounted_ = false;
}

fileidentity identityof(const std::filesystem::path& path)
{
    struct stat found;
    if (stat(path.c_str(), &found) != 0)
        fail("stat");
    return {static_cast<std::uintmax_t>(found.st_ino), found.st_uid, found.st_gid};
}

void makefolderinbytes(const std::string& bytes)
{
    if (mkdir(bytes.c_str(), 0777) != 0)
        fail("mkdir");
}
