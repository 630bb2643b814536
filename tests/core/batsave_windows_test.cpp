// Kelmora: what a save keeps and leaves on Windows: Windows' own reasons, a
// replaced file's attributes and times, hidden temporary files, and the
// temporary files of saves that were killed.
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

// The text Windows itself gives for an error code, without its line break.
std::string windowstext(DWORD code)
{
    char text[512];
    DWORD length = FormatMessageA(
        FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text, sizeof text, nullptr);
    while (length > 0 && (text[length - 1] == '\r' || text[length - 1] == '\n' || text[length - 1] == ' '))
        --length;
    return std::string(text, length);
}

std::set<std::string> entries(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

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
        EXPECT_EQ(error.code().value(), ERROR_INVALID_NAME) << error.what();
        EXPECT_FALSE(windowstext(ERROR_INVALID_NAME).empty());
        EXPECT_EQ(error.code().message(), windowstext(ERROR_INVALID_NAME));
        EXPECT_EQ(std::string(error.what()),
            kelmora::batpath(folder.string(), "what?.bat") + ": " + windowstext(ERROR_INVALID_NAME));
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
    DWORD seen = 0;
    calls.replace = [&seen, real = earlier.replace](const char* replaced, const char* replacement, const char* backup) {
        seen = GetFileAttributesA(replacement);
        return real(replaced, replacement, backup);
    };
    kelmora::batsave(folder.string(), "voodoo.bat", newtext);
    calls = earlier;
    EXPECT_NE(seen & FILE_ATTRIBUTE_HIDDEN, 0u);
    if (!underwine()) {
        EXPECT_NE(seen & FILE_ATTRIBUTE_NOT_CONTENT_INDEXED, 0u);
    }
    EXPECT_EQ(scratchfolder::contents(target), newtext + "\r\n");
}

// A temporary file of a save that was killed goes at the next save in its
// folder; one that another save holds open stays, and so does everything else.
TEST_F(WindowsSave, TemporariesOfKilledSavesGoAtTheNextSave)
{
    scratchfolder::write(folder.path() / "kelmora-0000abcd.tmp", "killed");
    scratchfolder::write(folder.path() / "kelmora-1234abcd.tmp", "saving");
    scratchfolder::write(folder.path() / "kelmora-notes.tmp", "the user's");
    const HANDLE saving = CreateFileA((folder.path() / "kelmora-1234abcd.tmp").string().c_str(), GENERIC_WRITE, 0,
        nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(saving, INVALID_HANDLE_VALUE);
    kelmora::batsave(folder.string(), "voodoo.bat", newtext);
    CloseHandle(saving);
    EXPECT_EQ(
        entries(folder.path()), (std::set<std::string>{"kelmora-1234abcd.tmp", "kelmora-notes.tmp", "voodoo.bat"}));
}

} // namespace
