// Kelmora: what a save leaves on POSIX systems when it is killed, when another
// save holds the file or its temporary file, and near the longest path.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/batsave.h"
#include "core/fileops_posix.h"
#include "testsupport.h"

using namespace kelmora;
namespace fs = std::filesystem;

namespace {

const std::string newtext = "\r\nSET SST_GRXCLK=63\r\nSET SST_SCREENREFRESH=75 ";
const std::string newbytes = newtext + "\r\n";

// A lock on a file as another save takes it, held while this lives.
class heldlock {
public:
    explicit heldlock(const fs::path& file)
        : descriptor_(open(file.c_str(), O_RDONLY | O_CLOEXEC))
    {
        if (descriptor_ < 0 || flock(descriptor_, LOCK_EX) != 0)
            throw std::system_error(errno, std::generic_category(), "locking " + file.string());
    }
    ~heldlock() { release(); }
    heldlock(const heldlock&) = delete;
    heldlock& operator=(const heldlock&) = delete;
    void release()
    {
        if (descriptor_ >= 0)
            close(descriptor_);
        descriptor_ = -1;
    }

private:
    int descriptor_;
};

class PosixSave : public testing::Test {
protected:
    scratchfolder folder;
    fs::path target = folder.path() / "voodoo.bat";
    const std::string earlier = "\r\nSET SST_GRXCLK=58\r\n";
};

// What a killed save leaves beside a file goes at the next save of that file;
// nothing else in the folder is touched, and the folder is never read.
TEST_F(PosixSave, TheLeftoverOfAKilledSaveGoesAtTheNextSaveOfItsFile)
{
    scratchfolder::write(folder.path() / ".voodoo.bat.kelmora", "killed");
    scratchfolder::write(folder.path() / ".other.bat.kelmora", "killed too");
    scratchfolder::write(folder.path() / ".kelmora-0000abcd.tmp", "the user's");
    batsave(folder.string(), "voodoo.bat", newtext);
    EXPECT_EQ(scratchfolder::contents(target), newbytes);
    EXPECT_EQ(
        entries(folder.path()), (std::set<std::string>{".kelmora-0000abcd.tmp", ".other.bat.kelmora", "voodoo.bat"}));
}

// Another save holds the file written in place, or the temporary file beside
// one replaced: the save waits for it, which is done in milliseconds. A lock
// held far longer is another program's: the save is refused rather than left
// waiting, and the file stays as it was.
TEST_F(PosixSave, ASaveWaitsForAnotherAndRefusesALockHeldLong)
{
    for (const bool inplace : {false, true}) {
        SCOPED_TRACE(inplace ? "the file written in place" : "the temporary file");
        scratchfolder::write(target, earlier);
        const fs::path held = inplace ? target : folder.path() / ".voodoo.bat.kelmora";
        if (inplace)
            fs::create_hard_link(target, folder.path() / "other.bat");
        else
            scratchfolder::write(held, "saving");
        {
            heldlock first(held);
            std::thread done([&first] {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                first.release();
            });
            batsave(folder.string(), "voodoo.bat", newtext);
            done.join();
            EXPECT_EQ(scratchfolder::contents(target), newbytes);
        }
        if (!inplace)
            scratchfolder::write(held, "saving");
        const heldlock other(held);
        try {
            batsave(folder.string(), "voodoo.bat", "\r\nSET A=1");
            ADD_FAILURE() << "the save was reported as done";
        } catch (const std::system_error& error) {
            EXPECT_EQ(error.code(), std::errc::operation_would_block) << error.what();
        }
        EXPECT_EQ(scratchfolder::contents(target), newbytes);
    }
}

// The folder is held and the file named relative to it, so a path a few bytes
// short of the longest the system takes still leaves room for the temporary
// file's longer name: the user's own file is replaced as anywhere.
TEST_F(PosixSave, OwnFileNearTheLongestPathIsReplaced)
{
    const std::size_t longest = static_cast<std::size_t>(pathconf("/", _PC_PATH_MAX)) - 1; // less the NUL
    const std::string name = "voodoo.bat";
    fs::path deep = folder.path();
    while (deep.string().size() + 2 * 201 + name.size() < longest)
        deep /= std::string(200, 'd');
    deep /= std::string(longest - 2 - deep.string().size() - 2 - name.size(), 'e');
    fs::create_directories(deep);
    const fs::path file = deep / name;
    ASSERT_EQ(file.string().size(), longest - 2);
    scratchfolder::write(file, earlier);
    const fileidentity before = identityof(file);
    batsave(deep.string(), name, newtext);
    EXPECT_EQ(scratchfolder::contents(file), newbytes);
    EXPECT_NE(identityof(file).file, before.file);
    EXPECT_EQ(entries(deep), std::set<std::string>{name});
}

// A file that only its owner may read is never open to others on the way: its
// temporary file is the owner's alone from the moment it is made.
TEST_F(PosixSave, AnOwnersOnlyFileIsNeverOpenToOthersOnTheWay)
{
    constexpr fs::perms ownersonly = fs::perms::owner_read | fs::perms::owner_write;
    scratchfolder::write(target, earlier);
    fs::permissions(target, ownersonly);
    const fileops::systemcalls real = fileops::calls();
    mode_t opened = 0;
    fileops::calls().chmod = [&opened, real](int descriptor, mode_t mode) {
        struct stat found {};
        if (fstat(descriptor, &found) == 0)
            opened |= found.st_mode & 077;
        return real.chmod(descriptor, mode);
    };
    batsave(folder.string(), "voodoo.bat", newtext);
    fileops::calls() = real;
    EXPECT_EQ(opened, 0) << "the temporary file was open to others";
    EXPECT_EQ(fs::status(target).permissions(), ownersonly);
    EXPECT_EQ(scratchfolder::contents(target), newbytes);
}

// The roads a save takes: a new file, the own file replaced, a file with a
// second name written in place.
enum class road { anew, replacing, inplace };

// Makes `step` run before every call a save makes to the system, until the
// table is set back.
void beforeeachcall(const std::function<void()>& step)
{
    fileops::systemcalls& calls = fileops::calls();
    const auto wrap = [step](auto& call) {
        call = [real = call, step](auto... arguments) {
            step();
            return real(arguments...);
        };
    };
    wrap(calls.open), wrap(calls.openpath), wrap(calls.stat), wrap(calls.readlink), wrap(calls.access);
    wrap(calls.xattrs), wrap(calls.chmod), wrap(calls.read), wrap(calls.write), wrap(calls.truncate);
    wrap(calls.reserve), wrap(calls.flush), wrap(calls.close), wrap(calls.lock), wrap(calls.rename);
    wrap(calls.unlink);
}

// The save's folder moved aside and a link to another folder of the saver's put
// in its place, before each call of a save in turn, once the save has begun:
// the save goes on in the folder it holds, or fails, and never writes the
// other folder's file of that name. Made anew, replaced and written in place
// alike.
TEST_F(PosixSave, AFolderSwappedForALinkMeanwhileIsNotFollowed)
{
    const fs::path games = folder.path() / "games", aside = folder.path() / "aside", other = folder.path() / "other";
    for (const road way : {road::anew, road::replacing, road::inplace}) {
        for (int deadline = 1;; ++deadline) {
            SCOPED_TRACE(
                "road " + std::to_string(static_cast<int>(way)) + ", swapped before call " + std::to_string(deadline));
            for (const fs::path& made : {games, aside, other})
                fs::remove_all(made);
            fs::create_directory(games);
            fs::create_directory(other);
            if (way != road::anew)
                scratchfolder::write(games / "voodoo.bat", earlier);
            if (way == road::inplace)
                fs::create_hard_link(games / "voodoo.bat", games / "second.bat");
            scratchfolder::write(other / "voodoo.bat", "the other folder's");

            const fileops::systemcalls real = fileops::calls();
            bool swapped = false;
            beforeeachcall([made = std::make_shared<int>(0), deadline, &swapped, games, aside, other] {
                if ((*made)++ != deadline)
                    return;
                fs::rename(games, aside);
                fs::create_directory_symlink(other, games);
                swapped = true;
            });
            try {
                batsave(games.string(), "voodoo.bat", newtext);
            } catch (const std::system_error&) {
            }
            fileops::calls() = real;
            EXPECT_EQ(scratchfolder::contents(other / "voodoo.bat"), "the other folder's");
            if (!swapped)
                break;
            const fs::path left = aside / "voodoo.bat";
            const std::string bytes = fs::exists(left) ? scratchfolder::contents(left) : "";
            EXPECT_TRUE(bytes == (way == road::anew ? "" : earlier) || bytes == newbytes) << "left: \"" << bytes << '"';
        }
    }
}

// A save killed before each of its system calls in turn, in a child process.
// Replaced, the file holds its old bytes or the new ones; written in place, its
// old bytes or a beginning of the new ones; never new bytes followed by old
// ones. The next save leaves no temporary file behind.
struct killcase {
    const char* name;
    road way;
    std::string earlier;

    friend void PrintTo(const killcase& c, std::ostream* out) { *out << c.name; }
};

constexpr int killed = 42, finished = 43, refused = 44;

// Before its call number `deadline` (from 0) to the system, the process is
// killed, or stopped until it is let go on when `stop`.
void haltatcall(int deadline, bool stop)
{
    beforeeachcall([made = std::make_shared<int>(0), deadline, stop] {
        if ((*made)++ != deadline)
            return;
        if (!stop)
            _exit(killed);
        raise(SIGSTOP);
    });
}

class KilledSave : public testing::TestWithParam<killcase> {
protected:
    // The file as the case has it before a save: none, or the earlier bytes, with a second name in place.
    void laytarget()
    {
        fs::remove(folder.path() / "other.bat");
        if (GetParam().way == road::anew)
            fs::remove(target);
        else
            scratchfolder::write(target, GetParam().earlier);
        if (GetParam().way == road::inplace)
            fs::create_hard_link(target, folder.path() / "other.bat");
    }

    // A save of newtext in a child, halted before its call number `deadline` as haltatcall() halts it; the
    // child ends `finished`, or `refused` when the save fails.
    pid_t savehalted(int deadline, bool stop)
    {
        const pid_t child = fork();
        if (child == 0) {
            haltatcall(deadline, stop);
            try {
                batsave(folder.string(), "voodoo.bat", newtext);
            } catch (...) {
                _exit(refused);
            }
            _exit(finished);
        }
        return child;
    }

    scratchfolder folder;
    fs::path target = folder.path() / "voodoo.bat";
};

TEST_P(KilledSave, LeavesTheOldBytesOrABeginningOfTheNew)
{
    const killcase& c = GetParam();
    int deadline = 0;
    for (;; ++deadline) {
        SCOPED_TRACE("killed before call " + std::to_string(deadline));
        laytarget();
        const pid_t child = savehalted(deadline, false);
        ASSERT_GE(child, 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));

        if (!fs::exists(target)) {
            EXPECT_EQ(c.way, road::anew) << "the earlier file is gone";
        } else {
            const std::string left = scratchfolder::contents(target);
            const bool sound
                = left == c.earlier || left == newbytes || (c.way == road::inplace && newbytes.starts_with(left));
            EXPECT_TRUE(sound) << "left: \"" << left << '"';
        }
        batsave(folder.string(), "voodoo.bat", newtext);
        std::set<std::string> names{"voodoo.bat"};
        if (c.way == road::inplace)
            names.insert("other.bat");
        EXPECT_EQ(entries(folder.path()), names) << "the next save left a temporary file";
        if (WEXITSTATUS(status) != killed)
            break;
    }
    EXPECT_GE(deadline, 5) << "a save makes more calls than that";
}

// A second save of the same file while the first stands still before each of
// its calls in turn: the file holds the bytes of one of them whole, the last
// one's when both are done, and the other one's when one is refused.
TEST_P(KilledSave, ASecondSaveMeanwhileLeavesTheBytesOfOne)
{
    const std::string secondtext = "\r\nSET SST_GRXCLK=51";
    int deadline = 0;
    for (;; ++deadline) {
        SCOPED_TRACE("second save before call " + std::to_string(deadline));
        laytarget();
        const pid_t child = savehalted(deadline, true);
        ASSERT_GE(child, 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
        const bool stopped = WIFSTOPPED(status);
        bool seconddone = false;
        std::thread second([&] {
            try {
                batsave(folder.string(), "voodoo.bat", secondtext);
                seconddone = true;
            } catch (const std::system_error&) {
            }
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (stopped) {
            kill(child, SIGCONT);
            ASSERT_EQ(waitpid(child, &status, 0), child);
        }
        second.join();
        ASSERT_TRUE(WIFEXITED(status));
        const bool firstdone = WEXITSTATUS(status) == finished;
        ASSERT_TRUE(firstdone || seconddone) << "both saves were refused";

        const std::string left = fs::exists(target) ? scratchfolder::contents(target) : "";
        if (firstdone && seconddone) {
            EXPECT_TRUE(left == newbytes || left == secondtext + "\r\n") << "left: \"" << left << '"';
        } else {
            EXPECT_EQ(left, firstdone ? newbytes : secondtext + "\r\n");
        }
        if (!stopped)
            break;
    }
    EXPECT_GE(deadline, 5) << "a save makes more calls than that";
}

INSTANTIATE_TEST_SUITE_P(Roads, KilledSave,
    testing::Values(killcase{"NewFile", road::anew, ""}, killcase{"OwnFileShorter", road::replacing, "\r\nSET A=1\r\n"},
        killcase{"OwnFileLonger", road::replacing, "\r\nREM " + std::string(300, 'x') + "\r\n"},
        killcase{"InPlaceShorter", road::inplace, "\r\nSET A=1\r\n"},
        killcase{"InPlaceLonger", road::inplace, "\r\nREM " + std::string(300, 'x') + "\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
