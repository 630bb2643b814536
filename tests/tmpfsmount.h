// Kelmora tests: a tiny file system of its own, for a disk that runs full or a
// drive that goes away. Needs root on Linux; elsewhere it is never mounted.
#pragma once

#include <cerrno>
#include <string>
#include <system_error>

#ifdef __linux__
#include <sys/mount.h>
#include <unistd.h>
#endif

class tmpfsmount {
public:
    // Mounts a tmpfs of `size` (such as "64k") on the existing folder `at`.
    tmpfsmount(std::string at, const std::string& size)
        : at_(std::move(at))
    {
#ifdef __linux__
        if (geteuid() != 0) {
            why_ = "mounting a file system needs root";
            return;
        }
        const std::string options = "size=" + size;
        mounted_ = mount("tmpfs", at_.c_str(), "tmpfs", 0, options.c_str()) == 0;
        if (!mounted_)
            why_ = "cannot mount a tmpfs here: " + std::generic_category().message(errno);
#else
        why_ = "mounting a tmpfs needs Linux";
#endif
    }
    ~tmpfsmount() { unmount(); }
    tmpfsmount(const tmpfsmount&) = delete;
    tmpfsmount& operator=(const tmpfsmount&) = delete;

    bool mounted() const { return mounted_; }
    // Why it is not mounted, for the test's skip message.
    const std::string& why() const { return why_; }

    void unmount()
    {
#ifdef __linux__
        if (mounted_)
            umount2(at_.c_str(), MNT_DETACH);
#endif
        mounted_ = false;
    }

private:
    std::string at_;
    std::string why_;
    bool mounted_ = false;
};
