// Kelmora: the batch file on disk, and every way writing it can fail.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <system_error>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "core/batgen.h"
#include "core/batsave.h"
#include "scratchfolder.h"
#include "tmpfsmount.h"

using namespace kelmora;
namespace fs = std::filesystem;

namespace {

std::set<std::string> entries(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

bool runningasroot()
{
#ifdef _WIN32
    return false;
#else
    return geteuid() == 0;
#endif
}

class BatchFile : public testing::Test {
protected:
    scratchfolder folder;
    fs::path target = folder.path() / "voodoo.bat";
};

TEST_F(BatchFile, StartStateIs21BytesEndingInCrLf)
{
    batsave(folder.string(), "voodoo.bat", batgen(startstate()));
    EXPECT_EQ(scratchfolder::contents(target), "\r\nSET SST_GRXCLK=50\r\n");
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
    const std::string root = folder.string() + "/";
#ifdef _WIN32
    EXPECT_EQ(batpath(root, "voodoo.bat"), root + "\\voodoo.bat");
#else
    EXPECT_EQ(batpath(root, "voodoo.bat"), root + "/voodoo.bat");
    EXPECT_EQ(batpath("/", "voodoo.bat"), "//voodoo.bat");
    EXPECT_EQ(batpath("/tmp", "a\\b.bat"), "/tmp/a\\b.bat");
#endif
    batsave(root, "voodoo.bat", "\r\nSET A=1");
    EXPECT_EQ(scratchfolder::contents(target), "\r\nSET A=1\r\n");
}

// Every failure leaves the earlier file as it was, leaves no temporary file
// behind and reports the path with the system's reason.
struct failcase {
    const char* name;
    std::function<void(const fs::path& folder)> prepare;
    std::string subfolder;
    std::string filename;

    friend void PrintTo(const failcase& c, std::ostream* out) { *out << c.name; }
};

class FailedSave : public testing::TestWithParam<failcase> {
protected:
    scratchfolder folder;
    const std::string earlier = "\r\nSET SST_GRXCLK=58\r\n";
};

TEST_P(FailedSave, ReportsThePathAndKeepsTheEarlierFile)
{
    const failcase& c = GetParam();
    scratchfolder::write(folder.path() / "voodoo.bat", earlier);
    c.prepare(folder.path());
    const auto before = entries(folder.path());
    const std::string into = c.subfolder.empty() ? folder.string() : (folder.path() / c.subfolder).string();

    try {
        batsave(into, c.filename, batgen(startstate()));
        FAIL() << "the save was reported as done";
    } catch (const std::system_error& error) {
        EXPECT_NE(error.code().value(), 0);
        EXPECT_NE(std::string(error.what()).find(batpath(into, c.filename)), std::string::npos)
            << error.what();
        EXPECT_NE(std::string(error.what()).find(error.code().message()), std::string::npos);
    }
    EXPECT_EQ(scratchfolder::contents(folder.path() / "voodoo.bat"), earlier);
    EXPECT_EQ(entries(folder.path()), before);
}

void nothing(const fs::path&) {}

INSTANTIATE_TEST_SUITE_P(Faults, FailedSave,
    testing::Values(
        failcase{"FolderMissing", nothing, "gone", "voodoo.bat"},
        failcase{"NameEmpty", nothing, "", ""},
        failcase{"NameIsAFolder",
            [](const fs::path& f) {
                fs::create_directory(f / "games");
                scratchfolder::write(f / "games" / "keep.txt", "keep");
            },
            "", "games"},
        failcase{"FolderIsAFile",
            [](const fs::path& f) { scratchfolder::write(f / "notes.txt", "notes"); },
            "notes.txt", "voodoo.bat"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FailedSaveWithoutRights, ReadOnlyFolderIsRefused)
{
    if (runningasroot())
        GTEST_SKIP() << "root may write into a read-only folder, so the refusal cannot be seen";
    scratchfolder folder;
    scratchfolder::write(folder.path() / "voodoo.bat", "old");
    fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_THROW(batsave(folder.string(), "voodoo.bat", "\r\nSET A=1"), std::system_error);
    fs::permissions(folder.path(), fs::perms::owner_all);
    EXPECT_EQ(scratchfolder::contents(folder.path() / "voodoo.bat"), "old");
    EXPECT_EQ(entries(folder.path()), std::set<std::string>{"voodoo.bat"});
}

TEST(FailedSaveWithoutRights, ReadOnlyFileIsRefused)
{
    if (runningasroot())
        GTEST_SKIP() << "root may write to a read-only file, so the refusal cannot be seen";
    scratchfolder folder;
    const fs::path target = folder.path() / "voodoo.bat";
    scratchfolder::write(target, "old");
    fs::permissions(target, fs::perms::owner_read);
    try {
        batsave(folder.string(), "voodoo.bat", "\r\nSET A=1");
        ADD_FAILURE() << "a read-only file was replaced";
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code(), std::errc::permission_denied) << error.what();
    }
    EXPECT_EQ(scratchfolder::contents(target), "old");
    EXPECT_EQ(entries(folder.path()), std::set<std::string>{"voodoo.bat"});
}

#ifndef _WIN32
TEST_F(BatchFile, ReplacingKeepsALinkAndTheFilesPermissions)
{
    const fs::path real = folder.path() / "real.bat";
    scratchfolder::write(real, "old");
    const auto mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions(real, mode);
    fs::create_symlink("real.bat", target);

    batsave(folder.string(), "voodoo.bat", "\r\nSET A=1");
    EXPECT_TRUE(fs::is_symlink(target));
    EXPECT_EQ(scratchfolder::contents(real), "\r\nSET A=1\r\n");
    EXPECT_EQ(fs::status(real).permissions(), mode);
    EXPECT_EQ(entries(folder.path()), (std::set<std::string>{"real.bat", "voodoo.bat"}));
}
#endif

// A tiny file system of its own makes the disk run full during the write.
TEST(FailedSaveOnFullDisk, KeepsTheEarlierFileAndLeavesNoTemporary)
{
    scratchfolder folder;
    tmpfsmount disk(folder.string(), "64k");
    if (!disk.mounted())
        GTEST_SKIP() << disk.why();

    const std::string earlier = "\r\nSET SST_GRXCLK=50\r\n";
    scratchfolder::write(folder.path() / "voodoo.bat", earlier);
    tweakset huge = startstate();
    huge.gchk = true;
    huge.gtxt = std::string(256 * 1024, '1');

    try {
        batsave(folder.string(), "voodoo.bat", batgen(huge));
        ADD_FAILURE() << "a full disk was reported as a successful save";
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code(), std::errc::no_space_on_device) << error.what();
    }
    EXPECT_EQ(scratchfolder::contents(folder.path() / "voodoo.bat"), earlier);
    EXPECT_EQ(entries(folder.path()), std::set<std::string>{"voodoo.bat"});
}

} // namespace
