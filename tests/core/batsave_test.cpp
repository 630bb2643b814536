// Kelmora: the batch file on disk: what a save leaves, on every kind of target,
// and every way a save can fail.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <system_error>

#include "bytenames.h"
#include "bindmount.h"
#include "core/batgen.h"
#include "core/batsave.h"
#include "fileidentity.h"
#include "heldopen.h"
#include "needs.h"
#include "ordinaryuser.h"
#include "runnablehere.h"
#include "scratchfolder.h"
#include "nonfiles.h"
#include "tmpfsmount.h"

using namespace kelmora;
namespace fs = std::filesystem;

namespace {

const char separator = static_cast<char>(fs::path::preferred_separator);
const std::string startbytes = "\r\nSET SST_GRXCLK=50\r\n";

std::set<std::string> entries(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Everything under `folder`, as a save could have changed it: each regular
// file's bytes, each link's target, the kind of anything else (never opened,
// so a named pipe cannot hang the test).
void snapshot(const fs::path& folder, const std::string& prefix, std::map<std::string, std::string>& found)
{
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = prefix + entry.path().filename().string();
        const fs::file_status status = entry.symlink_status();
        if (fs::is_symlink(status)) {
            found[name] = "link to " + fs::read_symlink(entry.path()).generic_string();
        } else if (fs::is_regular_file(status)) {
            found[name] = scratchfolder::contents(entry.path());
        } else if (fs::is_directory(status)) {
            found[name] = "folder";
            snapshot(entry.path(), name + "/", found);
        } else {
            found[name] = "kind " + std::to_string(static_cast<int>(status.type()));
        }
    }
}

std::map<std::string, std::string> snapshot(const fs::path& folder)
{
    std::map<std::string, std::string> found;
    snapshot(folder, "", found);
    return found;
}

class BatchFile : public testing::Test {
protected:
    scratchfolder folder;
    fs::path target = folder.path() / "voodoo.bat";
};

TEST_F(BatchFile, StartStateIs21BytesEndingInCrLf)
{
    batsave(folder.string(), "voodoo.bat", batgen(startstate()));
    EXPECT_EQ(scratchfolder::contents(target), startbytes);
    EXPECT_EQ(entries(folder.path()), std::set<std::string>{"voodoo.bat"});
}

TEST_F(BatchFile, ShorterSaveReplacesTheWholeFile)
{
    scratchfolder::write(target, std::string(4096, 'x'));
    batsave(folder.string(), "voodoo.bat", "\r\nSET A=1");
    EXPECT_EQ(scratchfolder::contents(target), "\r\nSET A=1\r\n");
    EXPECT_EQ(entries(folder.path()), std::set<std::string>{"voodoo.bat"});
}

TEST_F(BatchFile, NameIsUsedAsTypedWithoutExtension)
{
    batsave(folder.string(), " glide ", "");
    EXPECT_EQ(scratchfolder::contents(folder.path() / " glide "), "\r\n");
}

TEST_F(BatchFile, TrailingSeparatorGivesTwoInARow)
{
    const std::string root = folder.string() + separator;
    EXPECT_EQ(batpath(root, "voodoo.bat"), root + separator + "voodoo.bat");
    batsave(root, "voodoo.bat", "\r\nSET A=1");
    EXPECT_EQ(scratchfolder::contents(target), "\r\nSET A=1\r\n");
}

// The folder's name is handed over in the system's 8-bit code page, the same
// bytes for making the temporary file and for renaming it (0x80 is the euro
// sign in the ANSI code page 1252).
TEST_F(BatchFile, FolderNamedBeyondAscii)
{
    const std::string preis = folder.string() + separator + "Preis \x80";
    makefolderinbytes(preis);
    batsave(preis, "voodoo.bat", "\r\nSET A=1");
    EXPECT_EQ(contentsinbytes(preis + separator + "voodoo.bat"), "\r\nSET A=1\r\n");
    batsave(preis, "voodoo.bat", "\r\nSET B=2");
    EXPECT_EQ(contentsinbytes(preis + separator + "voodoo.bat"), "\r\nSET B=2\r\n");
}

// How the file a save leads to was written.
enum class written {
    anew,     // there was none
    replaced, // another file took its place: a rename nobody can tell from a write
    inplace,  // the same file holds the new bytes, where a rename would show
};

// Saves of "voodoo.bat" into a scratch folder as an ordinary user (nobody,
// when the tests run as root), on each kind of target a user meets; `check`
// looks at what the save left. An earlier file keeps its permissions.
struct savecase {
    const char* name;
    need needs;
    written how;
    std::function<void(const fs::path& folder)> prepare;
    std::function<void(const fs::path& folder)> check;

    friend void PrintTo(const savecase& c, std::ostream* out) { *out << c.name; }
};

class Save : public testing::TestWithParam<savecase> {
protected:
    scratchfolder folder;
};

const std::string saved = "\r\nSET SST_GRXCLK=63\r\n";

TEST_P(Save, LeavesWhatAPlainWriteWould)
{
    const savecase& c = GetParam();
    ordinaryuser::lend(folder.path());
    c.prepare(folder.path());
    const fs::path target = folder.path() / "voodoo.bat";
    ASSERT_EQ(fs::exists(target), c.how != written::anew);
    const fs::perms permissions = c.how == written::anew ? fs::perms::unknown : fs::status(target).permissions();
    const fileidentity earlier = c.how == written::anew ? fileidentity{} : identityof(target);
    {
        const ordinaryuser user;
        batsave(folder.string(), "voodoo.bat", "\r\nSET SST_GRXCLK=63");
    }
    c.check(folder.path());
    if (c.how != written::anew) {
        EXPECT_EQ(fs::status(target).permissions(), permissions) << "the file's permissions changed";
        EXPECT_EQ(identityof(target).file == earlier.file, c.how == written::inplace)
            << (c.how == written::inplace ? "replaced by another file" : "written in place");
    }
}

// A file of the user's own, lent to the user the save runs as.
void ownfile(const fs::path& file, const std::string& bytes)
{
    scratchfolder::write(file, bytes);
    ordinaryuser::lend(file);
}

constexpr auto rw_r = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
constexpr auto rwrwrw = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read
    | fs::perms::group_write | fs::perms::others_read | fs::perms::others_write;

INSTANTIATE_TEST_SUITE_P(Targets, Save,
    testing::ValuesIn(runnablehere<savecase>({
        savecase{"NewFile", need::nothing, written::anew, [](const fs::path&) {},
            [](const fs::path& f) {
                EXPECT_EQ(scratchfolder::contents(f / "voodoo.bat"), saved);
                EXPECT_EQ(entries(f), std::set<std::string>{"voodoo.bat"});
            }},
        savecase{"OwnFileReplacedKeepingItsPermissions", need::nothing, written::replaced,
            [](const fs::path& f) {
                ownfile(f / "voodoo.bat", std::string(100, 'x'));
                fs::permissions(f / "voodoo.bat", rw_r);
            },
            [](const fs::path& f) {
                EXPECT_EQ(scratchfolder::contents(f / "voodoo.bat"), saved);
                EXPECT_EQ(entries(f), std::set<std::string>{"voodoo.bat"});
            }},
        savecase{"HardLinkedFileEveryNameSeesIt", need::nothing, written::inplace,
            [](const fs::path& f) {
                ownfile(f / "voodoo.bat", "old");
                fs::create_hard_link(f / "voodoo.bat", f / "other.bat");
            },
            [](const fs::path& f) {
                EXPECT_EQ(scratchfolder::contents(f / "voodoo.bat"), saved);
                EXPECT_EQ(scratchfolder::contents(f / "other.bat"), saved);
                EXPECT_EQ(identityof(f / "voodoo.bat"), identityof(f / "other.bat"));
                EXPECT_EQ(entries(f), (std::set<std::string>{"other.bat", "voodoo.bat"}));
            }},
        savecase{"WritableFileInAClosedFolder", need::folderrights, written::inplace,
            [](const fs::path& f) {
                ownfile(f / "voodoo.bat", std::string(100, 'x'));
                fs::permissions(f, fs::perms::owner_read | fs::perms::owner_exec);
            },
            [](const fs::path& f) {
                EXPECT_EQ(scratchfolder::contents(f / "voodoo.bat"), saved);
                EXPECT_EQ(entries(f), std::set<std::string>{"voodoo.bat"});
            }},
        savecase{"OwnFileInAStickyFolder", need::folderrights, written::inplace,
            [](const fs::path& f) {
                ownfile(f / "voodoo.bat", "old");
                fs::permissions(f, fs::perms::all | fs::perms::sticky_bit);
            },
            [](const fs::path& f) {
                EXPECT_EQ(scratchfolder::contents(f / "voodoo.bat"), saved);
                EXPECT_EQ(entries(f), std::set<std::string>{"voodoo.bat"});
            }},
        savecase{"AnotherOwnersFileKeepsOwnerAndGroup", need::anotherowner, written::inplace,
            [](const fs::path& f) {
                scratchfolder::write(f / "voodoo.bat", "old");
                fs::permissions(f / "voodoo.bat", rwrwrw);
            },
            [](const fs::path& f) {
                EXPECT_EQ(scratchfolder::contents(f / "voodoo.bat"), saved);
                const fileidentity after = identityof(f / "voodoo.bat");
                EXPECT_EQ(after.owner, 0u);
                EXPECT_EQ(after.group, 0u);
                EXPECT_EQ(entries(f), std::set<std::string>{"voodoo.bat"});
            }},
        savecase{"AnotherGroupsFileKeepsItsGroup", need::anotherowner, written::inplace,
            [](const fs::path& f) {
                scratchfolder::write(f / "voodoo.bat", "old");
                ordinaryuser::lendowner(f / "voodoo.bat");
            },
            [](const fs::path& f) {
                EXPECT_EQ(scratchfolder::contents(f / "voodoo.bat"), saved);
                EXPECT_NE(identityof(f / "voodoo.bat").owner, 0u);
                EXPECT_EQ(identityof(f / "voodoo.bat").group, 0u);
            }},
        savecase{"LinkIsFollowedAndStays", need::symlinks, written::replaced,
            [](const fs::path& f) {
                ownfile(f / "real.bat", "old");
                fs::permissions(f / "real.bat", rw_r);
                fs::create_symlink("real.bat", f / "voodoo.bat");
            },
            [](const fs::path& f) {
                EXPECT_TRUE(fs::is_symlink(fs::symlink_status(f / "voodoo.bat")));
                EXPECT_EQ(scratchfolder::contents(f / "real.bat"), saved);
                EXPECT_EQ(entries(f), (std::set<std::string>{"real.bat", "voodoo.bat"}));
            }},
        savecase{"DanglingLinksMakeTheirTarget", need::symlinks, written::anew,
            [](const fs::path& f) {
                fs::create_directory(f / "links");
                ordinaryuser::lend(f / "links");
                fs::create_symlink("links/next.bat", f / "voodoo.bat");
                fs::create_symlink("../missing.bat", f / "links" / "next.bat");
            },
            [](const fs::path& f) {
                EXPECT_EQ(fs::read_symlink(f / "voodoo.bat"), "links/next.bat");
                EXPECT_EQ(fs::read_symlink(f / "links" / "next.bat"), "../missing.bat");
                EXPECT_EQ(scratchfolder::contents(f / "missing.bat"), saved);
                EXPECT_EQ(entries(f), (std::set<std::string>{"links", "missing.bat", "voodoo.bat"}));
            }}})),
    [](const auto& info) { return std::string(info.param.name); });

// Every failure leaves everything in the folder as it was, leaves no temporary
// file behind and reports the whole path with the reason. The save runs as an
// ordinary user, as in the table above.
struct failcase {
    const char* name;
    need needs;
    // Prepares the fault beside the earlier "voodoo.bat"; gives the folder and
    // the name to save to.
    std::function<std::pair<std::string, std::string>(struct faultsite&)> prepare;
    std::optional<std::error_condition> reason; // none where systems word it differently
    bool bigtext = false;

    friend void PrintTo(const failcase& c, std::ostream* out) { *out << c.name; }
};

// Where a fault is prepared: the scratch folder, and what is mounted in it for
// as long as the test runs.
struct faultsite {
    fs::path folder;
    std::unique_ptr<tmpfsmount> disk;
    std::unique_ptr<bindmount> cover;
    std::unique_ptr<heldopen> held;
};

class FailedSave : public testing::TestWithParam<failcase> {
protected:
    scratchfolder folder;
    faultsite site{folder.path(), nullptr, nullptr, nullptr}; // undone before the folder goes
};

TEST_P(FailedSave, ReportsThePathAndChangesNothing)
{
    const failcase& c = GetParam();
    ordinaryuser::lend(folder.path());
    ownfile(folder.path() / "voodoo.bat", "\r\nSET SST_GRXCLK=58\r\n");
    const auto [into, name] = c.prepare(site);
    const auto before = snapshot(folder.path());
    tweakset choices = startstate();
    if (c.bigtext)
        choices.gchk = true, choices.gtxt = std::string(256 * 1024, '1');

    try {
        const ordinaryuser user;
        batsave(into, name, batgen(choices));
        ADD_FAILURE() << "the save was reported as done";
    } catch (const std::system_error& error) {
        const std::string what = error.what();
        // The path up to a control character, which the message spells out.
        const std::string path = batpath(into, name);
        const auto control = std::find_if(path.begin(), path.end(), [](unsigned char b) { return b < 0x20 || b == 0x7f; });
        EXPECT_NE(what.find(std::string(path.begin(), control)), std::string::npos) << what;
        EXPECT_NE(what.find(error.code().message()), std::string::npos) << what;
        if (c.reason) {
            EXPECT_EQ(error.code(), *c.reason) << what;
        }
    }
    EXPECT_EQ(snapshot(folder.path()), before);
}

std::error_condition reason(saveerror e)
{
    return make_error_condition(e);
}

std::error_condition reason(std::errc e)
{
    return std::make_error_condition(e);
}

std::pair<std::string, std::string> in(const fs::path& folder, const std::string& name)
{
    return {folder.string(), name};
}

// A tiny disk in the scratch folder, ready for the user the save runs as,
// holding the earlier "voodoo.bat" too.
fs::path smalldisk(faultsite& site)
{
    const fs::path small = site.folder / "small";
    fs::create_directory(small);
    site.disk = std::make_unique<tmpfsmount>(small.string(), "64k");
    if (!site.disk->mounted())
        throw std::runtime_error(site.disk->why());
    ordinaryuser::lend(small);
    ownfile(small / "voodoo.bat", "\r\nSET SST_GRXCLK=58\r\n");
    return small;
}

INSTANTIATE_TEST_SUITE_P(Faults, FailedSave,
    testing::ValuesIn(runnablehere<failcase>({
        failcase{"FolderMissing", need::nothing, [](faultsite& s) { return in(s.folder / "gone", "voodoo.bat"); },
            reason(std::errc::no_such_file_or_directory)},
        failcase{"FolderIsAFile", need::nothing,
            [](faultsite& s) {
                const fs::path& f = s.folder;
                ownfile(f / "notes.txt", "notes");
                return in(f / "notes.txt", "voodoo.bat");
            },
            std::nullopt},
        failcase{"NameEmpty", need::nothing, [](faultsite& s) { return in(s.folder, ""); }, reason(saveerror::noname)},
        failcase{"NameIsAFolder", need::nothing,
            [](faultsite& s) {
                const fs::path& f = s.folder;
                fs::create_directory(f / "games");
                scratchfolder::write(f / "games" / "keep.txt", "keep");
                return in(f, "games");
            },
            reason(saveerror::isfolder)},
        failcase{"NameIsDot", need::nothing, [](faultsite& s) { return in(s.folder, "."); }, reason(saveerror::isfolder)},
        failcase{"NameIsDotDot", need::nothing, [](faultsite& s) { return in(s.folder, ".."); },
            reason(saveerror::isfolder)},
        failcase{"NameEndsInASeparator", need::nothing,
            [](faultsite& s) { return in(s.folder, std::string("new") + separator); }, reason(saveerror::isfolder)},
        // A NUL would cut the path and write "voodoo.bat" instead.
        failcase{"NameHoldsANul", need::nothing,
            [](faultsite& s) { return in(s.folder, std::string("voodoo.bat\0.txt", 15)); },
            reason(saveerror::controlcharacter)},
        failcase{"NameHoldsCtrlZ", need::nothing, [](faultsite& s) { return in(s.folder, "voodoo\x1a.bat"); },
            reason(saveerror::controlcharacter)},
        failcase{"NameHoldsDelete", need::nothing, [](faultsite& s) { return in(s.folder, "voodoo.bat\x7f"); },
            reason(saveerror::controlcharacter)},
        failcase{"ReadOnlyFile", need::nothing,
            [](faultsite& s) {
                const fs::path& f = s.folder;
                fs::permissions(f / "voodoo.bat", fs::perms::owner_read);
                return in(f, "voodoo.bat");
            },
            reason(std::errc::permission_denied)},
        failcase{"ReadOnlyFolderWithoutTheFile", need::folderrights,
            [](faultsite& s) {
                const fs::path& f = s.folder;
                fs::create_directory(f / "locked");
                ordinaryuser::lend(f / "locked");
                fs::permissions(f / "locked", fs::perms::owner_read | fs::perms::owner_exec);
                return in(f / "locked", "voodoo.bat");
            },
            reason(std::errc::permission_denied)},
        failcase{"LinkLoop", need::symlinks,
            [](faultsite& s) {
                const fs::path& f = s.folder;
                fs::create_symlink("loop2.bat", f / "loop.bat");
                fs::create_symlink("loop.bat", f / "loop2.bat");
                return in(f, "loop.bat");
            },
            reason(std::errc::too_many_symbolic_link_levels)},
        failcase{"LinkToADevice", need::symlinks,
            [](faultsite& s) {
                const fs::path& f = s.folder;
                fs::create_symlink("/dev/null", f / "null.bat");
                return in(f, "null.bat");
            },
            reason(saveerror::isdevice)},
        failcase{"Device", need::nothing,
            [](faultsite& s) {
                const fs::path device = devicein(s.folder);
                return in(device.parent_path(), device.filename().string());
            },
            reason(saveerror::isdevice)},
        failcase{"NamedPipe", need::nonfiles,
            [](faultsite& s) {
                const fs::path& f = s.folder;
                makefifo(f / "pipe.bat");
                return in(f, "pipe.bat");
            },
            reason(saveerror::ispipe)},
        failcase{"Socket", need::nonfiles,
            [](faultsite& s) {
                const fs::path& f = s.folder;
                makesocket(f / "socket.bat");
                return in(f, "socket.bat");
            },
            reason(saveerror::issocket)},
        failcase{"FullDiskKeepsTheEarlierFile", need::tmpfs, [](faultsite& s) { return in(smalldisk(s), "voodoo.bat"); },
            reason(std::errc::no_space_on_device), true},
        // The temporary file is written, but no rename can replace a file
        // mounted over, so the last step fails.
        failcase{"RenameRefused", need::tmpfs,
            [](faultsite& s) {
                ownfile(s.folder / "cover.bat", "cover");
                s.cover = std::make_unique<bindmount>(s.folder / "cover.bat", s.folder / "voodoo.bat");
                if (!s.cover->mounted())
                    throw std::runtime_error(s.cover->why());
                return in(s.folder, "voodoo.bat");
            },
            reason(std::errc::device_or_resource_busy)},
        // Neither replaced nor written while another program holds it.
        failcase{"FileHeldOpenByAnotherProgram", need::sharelocks,
            [](faultsite& s) {
                s.held = std::make_unique<heldopen>(s.folder / "voodoo.bat");
                return in(s.folder, "voodoo.bat");
            },
            reason(std::errc::permission_denied)},
        // Written in place for its second name, so room is asked for first.
        failcase{"FullDiskLeavesAFileWrittenInPlaceUntouched", need::tmpfs,
            [](faultsite& s) {
                const fs::path small = smalldisk(s);
                fs::create_hard_link(small / "voodoo.bat", small / "other.bat");
                return in(small, "voodoo.bat");
            },
            reason(std::errc::no_space_on_device), true}})),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
