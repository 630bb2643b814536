// Kelmora tests: the helpers the tests and benchmarks share. What differs between
// systems is in testsupport_posix.cpp and testsupport_windows.cpp.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <system_error>
#include <vector>

// A fresh, empty folder per test, removed afterwards.
class scratchfolder {
public:
    scratchfolder()
    {
        std::random_device seed;
        path_ = std::filesystem::temp_directory_path() / ("kelmora-test-" + std::to_string(seed()));
        std::filesystem::create_directories(path_);
    }
    // Removes everything, also what a test left in a folder it closed.
    ~scratchfolder()
    {
        std::error_code error;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, error);
        for (auto it = std::filesystem::recursive_directory_iterator(path_, error);
             it != std::filesystem::recursive_directory_iterator(); it.increment(error))
            if (it->is_directory(error) && !it->is_symlink(error))
                std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all, error);
        std::filesystem::remove_all(path_, error);
    }
    scratchfolder(const scratchfolder&) = delete;
    scratchfolder& operator=(const scratchfolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string string() const { return path_.string(); }

    static std::string contents(const std::filesystem::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void write(const std::filesystem::path& file, const std::string& bytes)
    {
        std::ofstream(file, std::ios::binary) << bytes;
    }

private:
    std::filesystem::path path_;
};

// The names in a folder.
inline std::set<std::string> entries(const std::filesystem::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Names given as bytes in the system's 8-bit code page (the ANSI code page on
// Windows), as the program hands them to the system.
// Makes the folder that `bytes` names.
void bytefolder(const std::string& bytes);
// The content of the file named by `bytes`, read as the C library's fopen reads
// such a name.
inline std::string contentsinbytes(const std::string& bytes)
{
    std::ifstream in(bytes.c_str(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Which file a name leads to, and whose it is, to tell a file written in place
// from one replaced by another.
struct fileidentity {
    std::uintmax_t file = 0; // the file itself, whatever its names
    unsigned owner = 0; // user and group; 0 where the system has none
    unsigned group = 0;
    bool operator==(const fileidentity&) const = default;
};
fileidentity identityof(const std::filesystem::path& path);

// What a case needs of the system it runs on.
enum class need {
    nothing,
    anotherowner, // files and links of other owners or groups than the saver
    folderrights, // folder permission bits: closed and sticky folders
    symlinks, // symbolic links anyone may make
    nonfiles, // named pipes and sockets in folders
    tmpfs, // mounts of its own (a tiny disk to run full, a file over a file)
    loopdisk, // a disk image of a file system of its own, mounted through a loop device
    sharelocks, // files another program holds open, sharing them for reading only
    attributes, // extended attributes and access control lists on the scratch folder's disk
    securitylabels, // the same, and the right to set a security label (security.*)
    posixcalls, // a save's calls that only POSIX systems make: locks, links, access, attributes, modes
    windowscalls, // a save's calls that only Windows makes: setting attributes
    controlnames, // file names that hold control characters
    bytenames, // file names that are bytes, not all of them UTF-8
    drivefolders, // a current folder the system keeps for each drive
    vanishingfolders, // removing the folder a program is working in
    systemsortkeys, // the system's own sort keys, as its file dialogs order names by
};
// Why a case with this need means nothing or cannot run here; empty when it can.
std::string unmet(need what);
// The same for a case with several needs: the first one unmet.
inline std::string unmet(std::initializer_list<need> needs)
{
    for (const need what : needs) {
        if (std::string why = unmet(what); !why.empty())
            return why;
    }
    return {};
}

// Names the cases left out here, with their reasons, when the tests start.
class leftout : public testing::Environment {
public:
    static void add(const std::string& name, const std::string& why)
    {
        static leftout* const cases = [] {
            auto* made = new leftout;
            testing::AddGlobalTestEnvironment(made); // GoogleTest owns it from here
            return made;
        }();
        cases->lines_.push_back(name + ": " + why);
    }
    void SetUp() override
    {
        for (const std::string& line : lines_)
            std::printf("Left out here: %s\n", line.c_str());
    }

private:
    std::vector<std::string> lines_;
};

// The cases of a table that can run here. The others are not made into tests,
// so that wherever the tests run every test runs; each is named with its reason.
template <typename Case>
std::vector<Case> cases_here(std::initializer_list<Case> cases)
{
    std::vector<Case> kept;
    for (const Case& c : cases) {
        if (const std::string why = unmet(c.needs); why.empty())
            kept.push_back(c);
        else
            leftout::add(c.name, why);
    }
    return kept;
}

// A test of `Fixture` that is made only where what it needs is met, and else named
// with the reason, as the cases of a table are: written as TEST_HERE(fixture,
// Name, need...) { ... } in place of TEST_F(fixture, Name) { ... }.
template <typename Fixture, typename Test>
bool made_here(const char* suite, const char* name, std::initializer_list<need> needs, const char* file, int line)
{
    if (const std::string why = unmet(needs); !why.empty()) {
        leftout::add(std::string(suite) + "." + name, why);
        return false;
    }
    // Made as the fixture, so that GoogleTest counts it with the suite's other tests.
    testing::RegisterTest(suite, name, nullptr, nullptr, file, line, []() -> Fixture* { return new Test; });
    return true;
}
#define TEST_HERE(fixture, name, ...)                                                                                  \
    class fixture##_##name : public fixture {                                                                          \
    public:                                                                                                            \
        void TestBody() override;                                                                                      \
    };                                                                                                                 \
    [[maybe_unused]] const bool fixture##_##name##_made                                                                \
        = made_here<fixture, fixture##_##name>(#fixture, #name, {__VA_ARGS__}, __FILE__, __LINE__);                    \
    void fixture##_##name::TestBody()

// Running a case as an ordinary user, so that file permissions apply to it even
// when the tests run as root. While an ordinaryuser is alive in a test run as
// root, the process's effective user and group are nobody and nogroup, with
// nogroup as its only supplementary group, so every permission check treats it
// as that user; the destructor makes it root again. Run as anyone else, and on
// Windows, nothing changes: the case runs as the user running the tests. It
// holds for every thread of the process, so only one may be alive at a time.
// Throws std::system_error if the switch fails.
//
// Files made while it is alive belong to nobody. A folder or file made for the
// case beforehand must be made that user's first, with own().
class ordinaryuser {
public:
    ordinaryuser();
    ~ordinaryuser();
    ordinaryuser(const ordinaryuser&) = delete;
    ordinaryuser& operator=(const ordinaryuser&) = delete;
    // Makes `path` itself (not what a folder holds) belong to the user that an
    // ordinaryuser switches to; nothing when there is no switch.
    static void own(const std::filesystem::path& path);
    // The same for the owner alone: the group stays root's.
    static void own_keeping_group(const std::filesystem::path& path);
    // Makes `path` itself root's again.
    static void return_to_root(const std::filesystem::path& path);
    // Makes `path` itself belong to a third user, neither root nor the ordinary
    // user (uid and gid 4242). Only where unmet(need::anotherowner) is empty.
    static void give_to_third_user(const std::filesystem::path& path);
    // True when an ordinaryuser switches to another user, so a file made
    // outside its scope belongs to someone else than the saver.
    static bool switches();

private:
    bool switched_ = false;
    // Root's effective group and supplementary groups, given back after.
    unsigned group_ = 0;
    std::vector<unsigned> groups_;
};

// Things in a folder that are not files. A named pipe and a listening-less local
// socket at `path`, only where unmet(need::nonfiles) is empty. A device a user
// could name in `folder`: /dev/null, as devices live in /dev on POSIX systems;
// NUL in the folder itself on Windows, where that name in any folder is the
// device.
void makefifo(const std::filesystem::path& path);
void makesocket(const std::filesystem::path& path);
std::filesystem::path devicein(const std::filesystem::path& folder);

// A file another program holds open and shares for reading only, as an editor
// may on Windows, where no save can then replace or write it. Only where
// unmet(need::sharelocks) is empty.
class heldopen {
public:
    explicit heldopen(const std::filesystem::path& file);
    ~heldopen();
    heldopen(const heldopen&) = delete;
    heldopen& operator=(const heldopen&) = delete;

private:
    [[maybe_unused]] void* handle_ = nullptr; // a handle on Windows alone
};

// From the first call on, every mount this thread makes or removes is seen by
// this process alone and goes with it, so a test that crashes leaves none
// behind. Gives why not, or nothing when done; a mount needs root on Linux.
std::string privatemounts();

// The mounts below need root on Linux; elsewhere they are never mounted. Each
// is undone when it goes, and is made in the mounts of this process alone
// (privatemounts), so a test that crashes leaves none behind.
class ownmount {
public:
    virtual ~ownmount() = default;
    bool mounted() const { return mounted_; }
    // Why it is not mounted, for the test's message.
    const std::string& why() const { return why_; }

protected:
    bool mounted_ = false;
    std::string why_;
};

// A tiny file system of its own, for a disk that runs full or a drive that goes
// away: a tmpfs of `size` (such as "64k") on the existing folder `at`.
class tmpfsmount : public ownmount {
public:
    tmpfsmount(std::string at, const std::string& size);
    ~tmpfsmount() override { unmount(); }
    tmpfsmount(const tmpfsmount&) = delete;
    tmpfsmount& operator=(const tmpfsmount&) = delete;
    void unmount();

private:
    std::string at_;
};

// The existing file or folder `source` mounted over the existing `onto`: a file
// that no rename may replace, to make the last step of a save fail, or a folder
// of one disk mounted as another.
class bindmount : public ownmount {
public:
    bindmount(const std::filesystem::path& source, std::filesystem::path onto);
    ~bindmount() override;
    bindmount(const bindmount&) = delete;
    bindmount& operator=(const bindmount&) = delete;

private:
    std::filesystem::path onto_;
};

// An ext2 file system of `size` bytes in blocks of `block` bytes, made in the
// image file `image` and mounted on the existing folder `at`: a disk that has no
// way to reserve room ahead, as many FAT, network and FUSE ones. Only where
// unmet(need::loopdisk) is empty.
class ext2disk : public ownmount {
public:
    ext2disk(const std::filesystem::path& image, std::filesystem::path at, std::size_t size, std::size_t block);
    ~ext2disk() override;
    ext2disk(const ext2disk&) = delete;
    ext2disk& operator=(const ext2disk&) = delete;

private:
    std::filesystem::path at_;
};

// Extended attributes of a file, name to value, without the security labels the
// system gives every file. Only where unmet(need::attributes) is empty.
std::map<std::string, std::string> attributesof(const std::filesystem::path& file);
void setattribute(const std::filesystem::path& file, const std::string& name, const std::string& value);
// Gives `file` an access control list with a line of its own for the ordinary
// user (setfacl -m u:nobody:rw).
void setaccesslist(const std::filesystem::path& file);

// The calls a save or a load makes of the system, as the tests name them to
// make one fail. Each system maps them onto its own calls: `stat` is every call
// that describes a file or folder, `rename` every one that puts a file in
// another's place. Some are one system's alone (need::posixcalls,
// need::windowscalls).
enum class savecall {
    open,
    stat,
    read,
    write,
    truncate,
    reserve,
    flush,
    close,
    rename,
    unlink,
    lock, // POSIX: flock
    readlink, // POSIX: readlinkat
    access, // POSIX: faccessat
    xattrs, // POSIX: llistxattr
    chmod, // POSIX: fchmod
    setattributes, // Windows: SetFileAttributes
};
// What a failing call reports: a plain failure (an I/O error), a full disk, a
// name too long, a file locked by another, or a call the file system lacks.
enum class callfault { failure, full, longname, locked, unsupported };

// While it lives, the save's `call` fails once, with `fault`'s reason: the first
// time it is made, or for write, once `after` bytes have gone through (the call
// that reaches that mark writes up to it, so a short write comes first). The
// calls work again after it, as a full disk does once a truncation frees room.
class failingcall {
public:
    failingcall(savecall call, callfault fault, std::size_t after = 0);
    ~failingcall();
    failingcall(const failingcall&) = delete;
    failingcall& operator=(const failingcall&) = delete;
    // True once the call has failed.
    bool fired() const;

private:
    struct state;
    std::shared_ptr<state> state_;
};
