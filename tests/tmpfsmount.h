// Kelmora tests: a tiny file system of its own, for a disk that runs full or a
// drive that goes away. Needs root on Linux; elsewhere it is never mounted.
#pragma once

#include <string>

class tmpfsmount {
public:
    // Mounts a tmpfs of `size` (such as "64k") on the existing folder `at`.
    tmpfsmount(std::string at, const std::string& size);
    ~tmpfsmount() { unmount(); }
    tmpfsmount(const tmpfsmount&) = delete;
    tmpfsmount& operator=(const tmpfsmount&) = delete;

    bool mounted() const { return mounted_; }
    // Why it is not mounted, for the test's skip message.
    const std::string& why() const { return why_; }

    void unmount();

private:
    std::string at_;
    std::string why_;
    bool mounted_ = false;
};
