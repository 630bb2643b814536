// Kelmora tests: running a case as an ordinary user, so that file permissions
// apply to it even when the tests run as root.
#pragma once

#include <filesystem>
#include <vector>

// While an ordinaryuser is alive in a test run as root, the process's effective
// user and group are nobody and nogroup, with nogroup as its only supplementary
// group, so every permission check treats it as that user; the destructor makes
// it root again. Run as anyone else, and on Windows, nothing changes: the case
// runs as the user running the tests. It holds for every thread of the process,
// so only one may be alive at a time. Throws std::system_error if the switch
// fails.
//
// Files made while it is alive belong to nobody. A folder or file made for the
// case beforehand must be lent to that user first, with lend().
class ordinaryuser {
public:
    ordinaryuser();
    ~ordinaryuser();
    ordinaryuser(const ordinaryuser&) = delete;
    ordinaryuser& operator=(const ordinaryuser&) = delete;

    // Makes `path` itself (not what a folder holds) belong to the user that an
    // ordinaryuser switches to; nothing when there is no switch.
    static void lend(const std::filesystem::path& path);
    // The same for the owner alone: the group stays root's.
    static void lendowner(const std::filesystem::path& path);

    // True when an ordinaryuser switches to another user, so a file made
    // outside its scope belongs to someone else than the saver.
    static bool switches();

private:
    bool switched_ = false;
    // Root's effective group and supplementary groups, given back after.
    unsigned group_ = 0;
    std::vector<unsigned> groups_;
};
