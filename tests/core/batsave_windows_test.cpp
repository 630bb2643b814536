// Kelmora: what a save keeps and leaves on Windows: Windows' own reasons, a
// replaced file's attributes and times, hidden temporary files, and what a
// killed save leaves.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <system_error>

#include <windows.h>

#include "core/batsave.h"
#include "core/fileops_windows.h"
#include "testsupport.h"

namespace fs = std::filesystem;

namespace {

// Wine keeps a file's hidden, system, archive and read-only attributes, but no
// other attribute and no creation time of its own: what it cannot keep is
// checked on Windows alone.
bool underwine()
{
    return GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr;
}

class WindowsSave : public testing::Test {
protected:
    scratchfolder folder;
    fs::path target = folder.path() / "voodoo.bat";
    const std::string newtext = "\r\nSET SST_GRXCLK=63";
};

TEST_F(WindowsSave, RefusedNameGivesWindowsOwnReason)
{
    try {
        kelmora::batsave(folder.string(), "what?.bat", "\r\nSET A=1");
        ADD_FAILURE() << "a name with a question mark was saved";
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code(), std::error_code(ERROR_INVALID_NAME, std::system_category())) << error.what();
        EXPECT_FALSE(error.code().message().empty());
        EXPECT_EQ(
            std::string(error.what()), kelmora::batpath(folder.string(), "what?.bat") + ": " + error.code().message());
    }
    EXPECT_TRUE(fs::is_empty(folder.path()));
}

// A replaced file keeps its attributes and its creation time.
TEST_F(WindowsSave, ReplacedFileKeepsItsAttributesAndCreationTime)
{
    scratchfolder::write(target, "old");
    const std::string path = target.string();
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
    WIN32_FILE_ATTRIBUTE_DATA before{};
    ASSERT_TRUE(GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &before));
    Sleep(50);
    kelmora::batsave(folder.string(), "voodoo.bat", newtext);
    WIN32_FILE_ATTRIBUTE_DATA after{};
    ASSERT_TRUE(GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &after));
    EXPECT_EQ(scratchfolder::contents(target), newtext + "\r\n");
    EXPECT_EQ(after.dwFileAttributes, before.dwFileAttributes);
    if (!underwine()) {
        EXPECT_EQ(after.ftCreationTime.dwLowDateTime, before.ftCreationTime.dwLowDateTime);
        EXPECT_EQ(after.ftCreationTime.dwHighDateTime, before.ftCreationTime.dwHighDateTime);
    }
    EXPECT_EQ(entries(folder.path()), std::set<std::string>{"voodoo.bat"});
}

// A new file has the attributes a plain open gives it, not a temporary file's.
TEST_F(WindowsSave, NewFileIsNeitherHiddenNorLeftOutOfTheIndex)
{
    kelmora::batsave(folder.string(), "voodoo.bat", newtext);
    const DWORD attributes = GetFileAttributesA(target.string().c_str());
    EXPECT_EQ(attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED), 0u);
}

// The temporary file is hidden and left out of the search index for as long as
// it is one.
TEST_F(WindowsSave, TemporaryFileIsHiddenAndNotIndexed)
{
    scratchfolder::write(target, "old");
    kelmora::fileops::systemcalls& calls = kelmora::fileops::calls();
    const kelmora::fileops::systemcalls earlier = calls;
    const std::string temporary = (folder.path() / ".voodoo.bat.kelmora").string();
    DWORD seen = 0;
    calls.write = [&](HANDLE file, const void* bytes, DWORD count, DWORD* written) {
        seen = GetFileAttributesA(temporary.c_str());
        return earlier.write(file, bytes, count, written);
    };
    kelmora::batsave(folder.string(), "voodoo.bat", newtext);
    calls = earlier;
    ASSERT_NE(seen, INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(seen & FILE_ATTRIBUTE_HIDDEN, 0u);
    if (!underwine()) {
        EXPECT_NE(seen & FILE_ATTRIBUTE_NOT_CONTENT_INDEXED, 0u);
    }
    EXPECT_EQ(scratchfolder::contents(target), newtext + "\r\n");
}

// What a killed save leaves beside a file goes at the next save of that file;
// one that another save holds open is waited for, then refused. Nothing else in
// the folder is touched.
TEST_F(WindowsSave, TheLeftoverOfAKilledSaveGoesAtTheNextSaveOfItsFile)
{
    const fs::path temporary = folder.path() / ".voodoo.bat.kelmora";
    scratchfolder::write(temporary, "killed");
    scratchfolder::write(folder.path() / "kelmora-0000abcd.tmp", "the user's");
    kelmora::batsave(folder.string(), "voodoo.bat", newtext);
    EXPECT_EQ(entries(folder.path()), (std::set<std::string>{"kelmora-0000abcd.tmp", "voodoo.bat"}));

    scratchfolder::write(temporary, "saving");
    const HANDLE saving = CreateFileA(temporary.string().c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(saving, INVALID_HANDLE_VALUE);
    EXPECT_THROW(kelmora::batsave(folder.string(), "voodoo.bat", "\r\nSET A=1"), std::system_error);
    CloseHandle(saving);
    EXPECT_EQ(scratchfolder::contents(target), newtext + "\r\n");
}

// The folder is held for the whole save: while the bytes are written, it can
// be neither renamed nor removed, so no other folder can take its name.
TEST_F(WindowsSave, TheFolderCannotBeRenamedDuringASave)
{
    const fs::path games = folder.path() / "games";
    fs::create_directory(games);
    kelmora::fileops::systemcalls& calls = kelmora::fileops::calls();
    const kelmora::fileops::systemcalls earlier = calls;
    BOOL moved = TRUE;
    calls.write = [&](HANDLE file, const void* bytes, DWORD count, DWORD* written) {
        moved = MoveFileExA(games.string().c_str(), (folder.path() / "aside").string().c_str(), 0);
        return earlier.write(file, bytes, count, written);
    };
    kelmora::batsave(games.string(), "voodoo.bat", newtext);
    calls = earlier;
    EXPECT_FALSE(moved) << "the folder was renamed during the save";
    EXPECT_EQ(scratchfolder::contents(games / "voodoo.bat"), newtext + "\r\n");
}

} // namespace
