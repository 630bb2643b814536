// Kelmora: the batch file on disk: what a save leaves, on every kind of target,
// and every way a save can fail.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <tuple>

#include "core/batgen.h"
#include "core/batsave.h"
#include "testsupport.h"

using namespace kelmora;
namespace fs = std::filesystem;

namespace {

const char separator = static_cast<char>(fs::path::preferred_separator);
const std::string startbytes = "\r\nSET SST_GRXCLK=50\r\n";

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
    bytefolder(preis);
    batsave(preis, "voodoo.bat", "\r\nSET A=1");
    EXPECT_EQ(contentsinbytes(preis + separator + "voodoo.bat"), "\r\nSET A=1\r\n");
    batsave(preis, "voodoo.bat", "\r\nSET B=2");
    EXPECT_EQ(contentsinbytes(preis + separator + "voodoo.bat"), "\r\nSET B=2\r\n");
}

// How the file a save leads to was written.
enum class written {
    anew, // there was none
    replaced, // another file took its place: a rename nobody can tell from a write
    inplace, // the same file holds the new bytes, where a rename would show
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
    ordinaryuser::own(folder.path());
    c.prepare(folder.path());
    const fs::path target = folder.path() / "voodoo.bat";
    ASSERT_EQ(fs::exists(target), c.how != written::anew);
    const fs::perms permissions = c.how == written::anew ? fs::perms::unknown : fs::status(target).permissions();
    const fileidentity earlier = c.how == written::anew ? fileidentity{} : identityof(target);
    const auto attributes = c.how == written::anew ? decltype(attributesof(target)){} : attributesof(target);
    {
        const ordinaryuser user;
        batsave(folder.string(), "voodoo.bat", "\r\nSET SST_GRXCLK=63");
    }
    c.check(folder.path());
    if (c.how != written::anew) {
        EXPECT_EQ(fs::status(target).permissions(), permissions) << "the file's permissions changed";
        EXPECT_EQ(attributesof(target), attributes) << "the file's attributes changed";
        EXPECT_EQ(identityof(target).file == earlier.file, c.how == written::inplace)
            << (c.how == written::inplace ? "replaced by another file" : "written in place");
    }
}

// A file of the user's own, lent to the user the save runs as.
void ownfile(const fs::path& file, const std::string& bytes)
{
    scratchfolder::write(file, bytes);
    ordinaryuser::own(file);
}

// The folder holds the saved file alone.
void savedalone(const fs::path& folder)
{
    EXPECT_EQ(scratchfolder::contents(folder / "voodoo.bat"), saved);
    EXPECT_EQ(entries(folder), std::set<std::string>{"voodoo.bat"});
}

// The folder of a case made root's again, sticky and open to all, as /tmp is.
void sharedstickyfolder(const fs::path& folder)
{
    ordinaryuser::return_to_root(folder);
    fs::permissions(folder, fs::perms::all | fs::perms::sticky_bit);
}

constexpr auto rw_r = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
constexpr auto rwrwrw = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::group_write
    | fs::perms::others_read | fs::perms::others_write;

INSTANTIATE_TEST_SUITE_P(Targets, Save,
    testing::ValuesIn(cases_here<savecase>({
        savecase{"NewFile", need::nothing, written::anew, [](const fs::path&) {}, savedalone},
        savecase{"OwnFileReplacedKeepingItsPermissions", need::nothing, written::replaced,
            [](const fs::path& f) {
                ownfile(f / "voodoo.bat", std::string(100, 'x'));
                fs::permissions(f / "voodoo.bat", rw_r);
            },
            savedalone},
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
            savedalone},
        savecase{"OwnFileInAStickyFolder", need::folderrights, written::inplace,
            [](const fs::path& f) {
                ownfile(f / "voodoo.bat", "old");
                fs::permissions(f, fs::perms::all | fs::perms::sticky_bit);
            },
            savedalone},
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
                ordinaryuser::own_keeping_group(f / "voodoo.bat");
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
        // A link in a sticky folder open to all is followed for its owner, and
        // when it is the folder owner's.
        savecase{"OwnLinkInAStickyFolderIsFollowed", need::anotherowner, written::inplace,
            [](const fs::path& f) {
                sharedstickyfolder(f);
                ownfile(f / "real.bat", "old");
                fs::create_symlink(f / "real.bat", f / "voodoo.bat");
                ordinaryuser::own(f / "voodoo.bat");
            },
            [](const fs::path& f) {
                EXPECT_TRUE(fs::is_symlink(fs::symlink_status(f / "voodoo.bat")));
                EXPECT_EQ(scratchfolder::contents(f / "real.bat"), saved);
            }},
        savecase{"FolderOwnersLinkInAStickyFolderIsFollowed", need::anotherowner, written::inplace,
            [](const fs::path& f) {
                sharedstickyfolder(f);
                ownfile(f / "real.bat", "old");
                fs::create_symlink(f / "real.bat", f / "voodoo.bat");
            },
            [](const fs::path& f) { EXPECT_EQ(scratchfolder::contents(f / "real.bat"), saved); }},
        // A rename would drop them, and the access list's mask would widen the
        // group's rights.
        savecase{"FileWithAnAccessListKeepsIt", need::attributes, written::inplace,
            [](const fs::path& f) {
                ownfile(f / "voodoo.bat", std::string(100, 'x'));
                setaccesslist(f / "voodoo.bat");
                ASSERT_EQ(attributesof(f / "voodoo.bat").count("system.posix_acl_access"), 1u);
            },
            savedalone},
        savecase{"FileWithAnExtendedAttributeKeepsIt", need::attributes, written::inplace,
            [](const fs::path& f) {
                ownfile(f / "voodoo.bat", "old");
                setattribute(f / "voodoo.bat", "user.origin", "the games disk");
            },
            [](const fs::path& f) {
                EXPECT_EQ(scratchfolder::contents(f / "voodoo.bat"), saved);
                EXPECT_EQ(attributesof(f / "voodoo.bat").at("user.origin"), "the games disk");
            }},
        // A label the system gives every file is no reason to write in place.
        savecase{"FileWithASecurityLabelAloneIsReplaced", need::securitylabels, written::replaced,
            [](const fs::path& f) {
                ownfile(f / "voodoo.bat", "old");
                setattribute(f / "voodoo.bat", "security.kelmora", "label");
            },
            savedalone},
        savecase{"DanglingLinksMakeTheirTarget", need::symlinks, written::anew,
            [](const fs::path& f) {
                fs::create_directory(f / "links");
                ordinaryuser::own(f / "links");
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
    bool asroot = false; // saved as the user running the tests rather than as an ordinary user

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
    ordinaryuser::own(folder.path());
    ownfile(folder.path() / "voodoo.bat", "\r\nSET SST_GRXCLK=58\r\n");
    const auto [into, name] = c.prepare(site);
    const auto before = snapshot(folder.path());
    tweakset choices = startstate();
    if (c.bigtext)
        choices.gchk = true, choices.gtxt = std::string(256 * 1024, '1');

    try {
        std::optional<ordinaryuser> user;
        if (!c.asroot)
            user.emplace();
        batsave(into, name, batgen(choices));
        ADD_FAILURE() << "the save was reported as done";
    } catch (const std::system_error& error) {
        const std::string what = error.what();
        // The path up to a control character, which the message spells out.
        const std::string path = batpath(into, name);
        const auto control
            = std::find_if(path.begin(), path.end(), [](unsigned char b) { return b < 0x20 || b == 0x7f; });
        EXPECT_NE(what.find(std::string(path.begin(), control)), std::string::npos) << what;
        EXPECT_NE(what.find(error.code().message()), std::string::npos) << what;
        if (c.reason) {
            EXPECT_EQ(error.code(), *c.reason) << what;
        }
    }
    EXPECT_EQ(snapshot(folder.path()), before);
}

std::error_condition reason(fileerror e)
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
    if (const std::string why = privatemounts(); !why.empty())
        throw std::runtime_error(why);
    const fs::path small = site.folder / "small";
    fs::create_directory(small);
    site.disk = std::make_unique<tmpfsmount>(small.string(), "64k");
    if (!site.disk->mounted())
        throw std::runtime_error(site.disk->why());
    ordinaryuser::own(small);
    ownfile(small / "voodoo.bat", "\r\nSET SST_GRXCLK=58\r\n");
    return small;
}

// A folder "shared" in `folder`, root's, sticky and open to all as /tmp is,
// holding a link "voodoo.bat" to the earlier file beside it, given to its owner
// by `planter`.
fs::path plantedlink(const fs::path& folder, void (*planter)(const fs::path&))
{
    const fs::path shared = folder / "shared";
    fs::create_directory(shared);
    fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
    fs::create_symlink(folder / "voodoo.bat", shared / "voodoo.bat");
    planter(shared / "voodoo.bat");
    return shared;
}

INSTANTIATE_TEST_SUITE_P(Faults, FailedSave,
    testing::ValuesIn(cases_here<failcase>({
        failcase{"FolderMissing", need::nothing, [](faultsite& s) { return in(s.folder / "gone", "voodoo.bat"); },
            reason(std::errc::no_such_file_or_directory)},
        failcase{"FolderIsAFile", need::nothing,
            [](faultsite& s) {
                const fs::path& f = s.folder;
                ownfile(f / "notes.txt", "notes");
                return in(f / "notes.txt", "voodoo.bat");
            },
            std::nullopt},
        failcase{"NameEmpty", need::nothing, [](faultsite& s) { return in(s.folder, ""); }, reason(fileerror::noname)},
        failcase{"NameIsAFolder", need::nothing,
            [](faultsite& s) {
                const fs::path& f = s.folder;
                fs::create_directory(f / "games");
                scratchfolder::write(f / "games" / "keep.txt", "keep");
                return in(f, "games");
            },
            reason(fileerror::isfolder)},
        failcase{"NameIsDot", need::nothing, [](faultsite& s) { return in(s.folder, "."); }, reason(fileerror::isfolder)},
        failcase{"NameIsDotDot", need::nothing, [](faultsite& s) { return in(s.folder, ".."); },
            reason(fileerror::isfolder)},
        failcase{"NameEndsInASeparator", need::nothing,
            [](faultsite& s) { return in(s.folder, std::string("new") + separator); }, reason(fileerror::isfolder)},
        // A NUL would cut the path and write "voodoo.bat" instead.
        failcase{"NameHoldsANul", need::nothing,
            [](faultsite& s) { return in(s.folder, std::string("voodoo.bat\0.txt", 15)); },
            reason(fileerror::controlcharacter)},
        failcase{"NameHoldsCtrlZ", need::nothing, [](faultsite& s) { return in(s.folder, "voodoo\x1a.bat"); },
            reason(fileerror::controlcharacter)},
        failcase{"NameHoldsDelete", need::nothing, [](faultsite& s) { return in(s.folder, "voodoo.bat\x7f"); },
            reason(fileerror::controlcharacter)},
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
                ordinaryuser::own(f / "locked");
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
            reason(fileerror::isdevice)},
        failcase{"Device", need::nothing,
            [](faultsite& s) {
                const fs::path device = devicein(s.folder);
                return in(device.parent_path(), device.filename().string());
            },
            reason(fileerror::isdevice)},
        failcase{"NamedPipe", need::nonfiles,
            [](faultsite& s) {
                const fs::path& f = s.folder;
                makefifo(f / "pipe.bat");
                return in(f, "pipe.bat");
            },
            reason(fileerror::ispipe)},
        failcase{"Socket", need::nonfiles,
            [](faultsite& s) {
                const fs::path& f = s.folder;
                makesocket(f / "socket.bat");
                return in(f, "socket.bat");
            },
            reason(fileerror::issocket)},
        // A link that another user left in a folder open to all is not followed,
        // whoever saves, so the file of the saver's it leads to stays as it was.
        failcase{"LinkPlantedInAStickyFolder", need::anotherowner,
            [](faultsite& s) { return in(plantedlink(s.folder, ordinaryuser::give_to_third_user), "voodoo.bat"); },
            reason(std::errc::permission_denied)},
        failcase{"LinkPlantedInAStrangersStickyFolder", need::anotherowner,
            [](faultsite& s) {
                const fs::path shared = plantedlink(s.folder, ordinaryuser::return_to_root);
                ordinaryuser::give_to_third_user(shared);
                return in(shared, "voodoo.bat");
            },
            reason(std::errc::permission_denied)},
        // Also a link to a folder on the way to the file.
        failcase{"FolderLinkPlantedInAStickyFolder", need::anotherowner,
            [](faultsite& s) {
                const fs::path shared = plantedlink(s.folder, ordinaryuser::own);
                fs::create_directory_symlink(s.folder, shared / "games");
                ordinaryuser::give_to_third_user(shared / "games");
                return in(shared / "games", "voodoo.bat");
            },
            reason(std::errc::permission_denied)},
        failcase{"LinkPlantedForRoot", need::anotherowner,
            [](faultsite& s) { return in(plantedlink(s.folder, ordinaryuser::own), "voodoo.bat"); },
            reason(std::errc::permission_denied), false, true},
        failcase{"FullDiskKeepsTheEarlierFile", need::tmpfs, [](faultsite& s) { return in(smalldisk(s), "voodoo.bat"); },
            reason(std::errc::no_space_on_device), true},
        // The temporary file is written, but no rename can replace a file
        // mounted over, so the last step fails.
        failcase{"RenameRefused", need::tmpfs,
            [](faultsite& s) {
                if (const std::string why = privatemounts(); !why.empty())
                    throw std::runtime_error(why);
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
            reason(std::errc::device_or_resource_busy)},
        // Written in place for its second name, so room is asked for first.
        failcase{"FullDiskLeavesAFileWrittenInPlaceUntouched", need::tmpfs,
            [](faultsite& s) {
                const fs::path small = smalldisk(s);
                fs::create_hard_link(small / "voodoo.bat", small / "other.bat");
                return in(small, "voodoo.bat");
            },
            reason(std::errc::no_space_on_device), true}})),
    [](const auto& info) { return std::string(info.param.name); });

// A call of a save that fails, on each road a save takes: what is on disk after
// it is the earlier file or, where the call failed after the new bytes were all
// written in place, the new ones; never a mixture, never a temporary file left,
// and the file stays the same file. A close that fails after the flush is no
// failed save. Each earlier text is tried both shorter and
// longer than the new one.
enum class road {
    anew, // no file yet: made through a temporary file
    replacing, // the user's own file: replaced by a temporary file
    linked, // the same, reached through a link, "voodoo.bat" to "real.bat"
    inplace, // a file with a second name: written over in place
};

enum class outcome {
    earlier, // reported, and the earlier bytes are there, or no file where there was none
    written, // reported, and the new bytes are there whole: only their flush to disk failed
    done, // no failure, and the same file holds the new bytes (or a new one where there was none)
    replaced, // no failure, and a new file holds the new bytes in the earlier one's place
};

struct faultcase {
    const char* name;
    need needs;
    road way;
    savecall call;
    callfault fault;
    std::size_t after; // bytes that a failing write lets through first
    outcome leaves;
    std::errc reason;

    friend void PrintTo(const faultcase& c, std::ostream* out) { *out << c.name; }
};

const std::string newtext = "\r\nSET SST_GRXCLK=63\r\nSET SST_SCREENREFRESH=75 ";
const std::string newbytes = newtext + "\r\n";

// An earlier file's text, shorter or longer than the new one.
struct earliertext {
    const char* name;
    std::string bytes;

    friend void PrintTo(const earliertext& e, std::ostream* out) { *out << e.name; }
};

class FailingCall : public testing::TestWithParam<std::tuple<faultcase, earliertext>> {
protected:
    scratchfolder folder;
    fs::path target = folder.path() / "voodoo.bat";
};

TEST_P(FailingCall, LeavesTheEarlierFileOrTheNewOneWhole)
{
    const auto& [c, text] = GetParam();
    const std::string& earlier = text.bytes;
    std::set<std::string> names;
    if (c.way == road::linked) {
        scratchfolder::write(folder.path() / "real.bat", earlier);
        fs::create_symlink("real.bat", target);
        names.insert("real.bat");
    }
    if (c.way != road::anew) {
        if (c.way != road::linked)
            scratchfolder::write(target, earlier);
        names.insert("voodoo.bat");
    }
    if (c.way == road::inplace) {
        fs::create_hard_link(target, folder.path() / "other.bat");
        names.insert("other.bat");
    }
    const fileidentity before = c.way == road::anew ? fileidentity{} : identityof(target);

    const failingcall fault(c.call, c.fault, c.after);
    try {
        batsave(folder.string(), "voodoo.bat", newtext);
        EXPECT_TRUE(c.leaves == outcome::done || c.leaves == outcome::replaced) << "the save was reported as done";
        names.insert("voodoo.bat");
    } catch (const std::system_error& error) {
        EXPECT_TRUE(c.leaves == outcome::earlier || c.leaves == outcome::written) << error.what();
        EXPECT_EQ(std::string(error.what()), batpath(folder.string(), "voodoo.bat") + ": " + error.code().message());
        EXPECT_EQ(error.code(), c.reason) << error.what();
    }
    EXPECT_TRUE(fault.fired()) << "the save never made the failing call";
    EXPECT_EQ(entries(folder.path()), names);
    if (c.leaves == outcome::earlier && c.way == road::anew) {
        EXPECT_FALSE(fs::exists(target));
    } else {
        EXPECT_EQ(scratchfolder::contents(target), c.leaves == outcome::earlier ? earlier : newbytes);
    }
    if (c.way != road::anew) {
        EXPECT_EQ(identityof(target).file == before.file, c.leaves != outcome::replaced)
            << (c.leaves == outcome::replaced ? "written in place" : "replaced by another file");
    }
}

using enum savecall;
using enum callfault;
constexpr auto failed = std::errc::io_error;
constexpr auto nospace = std::errc::no_space_on_device;

INSTANTIATE_TEST_SUITE_P(Calls, FailingCall,
    testing::Combine(
        testing::ValuesIn(cases_here<faultcase>({
            // clang-format off
        faultcase{"NewFileOpen",          need::nothing,    road::anew, open,  failure, 0, outcome::earlier, failed},
        faultcase{"NewFileStat",          need::nothing,    road::anew, stat,  failure, 0, outcome::earlier, failed},
        faultcase{"NewFileWrite",         need::nothing,    road::anew, write, failure, 0, outcome::earlier, failed},
        faultcase{"NewFileShortWrite",    need::nothing,    road::anew, write, failure, 8, outcome::earlier, failed},
        faultcase{"NewFileOnAFullDisk",   need::nothing,    road::anew, write, callfault::full, 8, outcome::earlier, nospace},
        faultcase{"NewFileFlush",         need::nothing,    road::anew, flush, failure, 0, outcome::earlier, failed},
        faultcase{"NewFileClose",         need::nothing,    road::anew, close, failure, 0, outcome::done, {}},
        faultcase{"NewFileRename",        need::nothing,    road::anew, rename, failure, 0, outcome::earlier, failed},
        faultcase{"NewFileAttributes",    need::windowscalls, road::anew, setattributes, failure, 0, outcome::earlier, failed},

        faultcase{"OwnFileOpen",          need::nothing,    road::replacing, open,   failure, 0, outcome::earlier, failed},
        faultcase{"OwnFileStat",          need::nothing,    road::replacing, stat,   failure, 0, outcome::earlier, failed},
        faultcase{"OwnFileAccess",        need::posixcalls, road::replacing, access, failure, 0, outcome::earlier, failed},
        faultcase{"OwnFileChmod",         need::posixcalls, road::replacing, chmod,  failure, 0, outcome::earlier, failed},
        faultcase{"OwnFileAttributes",    need::windowscalls, road::replacing, setattributes, failure, 0, outcome::earlier, failed},
        faultcase{"OwnFileWrite",         need::nothing,    road::replacing, write,  failure, 0, outcome::earlier, failed},
        faultcase{"OwnFileShortWrite",    need::nothing,    road::replacing, write,  failure, 8, outcome::earlier, failed},
        faultcase{"OwnFileFlush",         need::nothing,    road::replacing, flush,  failure, 0, outcome::earlier, failed},
        faultcase{"OwnFileClose",         need::nothing,    road::replacing, close,  failure, 0, outcome::replaced, {}},
        faultcase{"OwnFileRename",        need::nothing,    road::replacing, rename, failure, 0, outcome::earlier, failed},
        // Unsure whether the file carries attributes a new one would lack: written in place.
        faultcase{"OwnFileXattrs",        need::posixcalls, road::replacing, xattrs, failure, 0, outcome::done, {}},
        // No room for the temporary file, or for its name: written in place.
        faultcase{"OwnFileOnAFullDisk",   need::nothing,    road::replacing, write,  callfault::full, 8, outcome::done, {}},
        faultcase{"OwnFileNameTooLong",   need::nothing,    road::replacing, open,   longname, 0, outcome::done, {}},
        faultcase{"LinkedFileReadlink",   need::posixcalls, road::linked,    readlink, failure, 0, outcome::earlier, failed},
        faultcase{"LinkedFileRename",     need::symlinks,   road::linked,    rename, failure, 0, outcome::earlier, failed},

        faultcase{"InPlaceOpen",          need::nothing,    road::inplace, open,     failure, 0, outcome::earlier, failed},
        faultcase{"InPlaceStat",          need::nothing,    road::inplace, stat,     failure, 0, outcome::earlier, failed},
        faultcase{"InPlaceRead",          need::nothing,    road::inplace, read,     failure, 0, outcome::earlier, failed},
        faultcase{"InPlaceReserve",       need::nothing,    road::inplace, reserve,  callfault::full, 0, outcome::earlier, nospace},
        faultcase{"InPlaceTruncate",      need::nothing,    road::inplace, truncate, failure, 0, outcome::earlier, failed},
        faultcase{"InPlaceWrite",         need::nothing,    road::inplace, write,    failure, 0, outcome::earlier, failed},
        faultcase{"InPlaceShortWrite",    need::nothing,    road::inplace, write,    failure, 8, outcome::earlier, failed},
        faultcase{"InPlaceOnAFullDisk",   need::nothing,    road::inplace, write,    callfault::full, 8, outcome::earlier, nospace},
        faultcase{"InPlaceFlush",         need::nothing,    road::inplace, flush,    failure, 0, outcome::written, failed},
        faultcase{"InPlaceClose",         need::nothing,    road::inplace, close,    failure, 0, outcome::done, {}},
        // A disk that cannot reserve room, and another save done a moment later.
        faultcase{"InPlaceWithoutReserving", need::nothing, road::inplace, reserve,  unsupported, 0, outcome::done, {}},
        faultcase{"InPlaceAfterAnotherSave", need::posixcalls, road::inplace, lock,  locked, 0, outcome::done, {}},
            // clang-format on
        })),
        testing::Values(earliertext{"OverShorter", "\r\nSET A=1\r\n"},
            earliertext{"OverLonger", "\r\nREM " + std::string(300, 'x') + "\r\n"})),
    [](const auto& info) { return std::string(std::get<0>(info.param).name) + '_' + std::get<1>(info.param).name; });

// Full disks of their own: a tmpfs, which reserves room ahead, and ext2 disks of
// two block sizes, which cannot. A save that does not fit is reported and
// leaves the earlier file; an own file whose temporary file does not fit is
// written in place.
struct diskcase {
    const char* name;
    need needs;
    std::size_t block; // 0 for a tmpfs

    friend void PrintTo(const diskcase& c, std::ostream* out) { *out << c.name; }
};

class FullDisk : public testing::TestWithParam<diskcase> {
protected:
    void SetUp() override
    {
        if (const std::string why = privatemounts(); !why.empty())
            GTEST_FAIL() << why;
        fs::create_directory(disk);
        if (GetParam().block == 0)
            mounted = std::make_unique<tmpfsmount>(disk.string(), "256k");
        else
            mounted = std::make_unique<ext2disk>(folder.path() / "image", disk, 1024 * 1024, GetParam().block);
        ASSERT_TRUE(mounted->mounted()) << mounted->why();
    }

    // Fills what room is left on the disk.
    void fill()
    {
        std::ofstream filler(disk / "filler", std::ios::binary);
        const std::string chunk(1024, 'f');
        while (filler.write(chunk.data(), chunk.size()) && filler.flush()) {}
    }

    scratchfolder folder;
    fs::path disk = folder.path() / "disk";
    std::unique_ptr<ownmount> mounted; // undone before the folder goes
    const std::string earlier = "\r\nSET SST_GRXCLK=58\r\n";
    const std::string toobig = "\r\nSET SST_GAMMA=" + std::string(2 * 1024 * 1024, '1');
};

TEST_P(FullDisk, ASaveThatDoesNotFitLeavesTheEarlierFile)
{
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "a file with a second name" : "an own file");
        scratchfolder::write(disk / "voodoo.bat", earlier);
        if (linked)
            fs::create_hard_link(disk / "voodoo.bat", disk / "other.bat");
        try {
            batsave(disk.string(), "voodoo.bat", toobig);
            ADD_FAILURE() << "the save was reported as done";
        } catch (const std::system_error& error) {
            EXPECT_EQ(error.code(), std::errc::no_space_on_device) << error.what();
        }
        EXPECT_EQ(scratchfolder::contents(disk / "voodoo.bat"), earlier);
        std::set<std::string> names{"voodoo.bat"};
        if (linked)
            names.insert("other.bat");
        if (GetParam().block != 0)
            names.insert("lost+found");
        EXPECT_EQ(entries(disk), names) << "a temporary file was left";
        fs::remove(disk / "other.bat");
    }
}

TEST_P(FullDisk, ANewFileThatDoesNotFitIsNotMade)
{
    EXPECT_THROW(batsave(disk.string(), "voodoo.bat", toobig), std::system_error);
    EXPECT_FALSE(fs::exists(disk / "voodoo.bat"));
}

TEST_P(FullDisk, AnOwnFileIsWrittenInPlaceWhenNoTemporaryFits)
{
    scratchfolder::write(disk / "voodoo.bat", std::string(8192, 'x'));
    const fileidentity before = identityof(disk / "voodoo.bat");
    fill();
    batsave(disk.string(), "voodoo.bat", newtext);
    EXPECT_EQ(scratchfolder::contents(disk / "voodoo.bat"), newbytes);
    EXPECT_EQ(identityof(disk / "voodoo.bat").file, before.file);
}

// Each test of the table asks for the disks again: the left-out ones are named once.
const std::vector<diskcase>& disks()
{
    static const std::vector<diskcase> here = cases_here<diskcase>({
        diskcase{"Tmpfs", need::tmpfs, 0},
        diskcase{"Ext2Of1KiBBlocks", need::loopdisk, 1024},
        diskcase{"Ext2Of4KiBBlocks", need::loopdisk, 4096},
    });
    return here;
}

INSTANTIATE_TEST_SUITE_P(
    Disks, FullDisk, testing::ValuesIn(disks()), [](const auto& info) { return std::string(info.param.name); });
// Where no disk of its own can be had (Windows), every case is left out, each named with why.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(FullDisk);

} // namespace
