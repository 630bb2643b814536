// Kelmora: a save refused by Windows keeps Windows' own reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

#include <windows.h>

#include "core/batsave.h"
#include "testsupport.h"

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

TEST(WindowsSave, RefusedNameGivesWindowsOwnReason)
{
    scratchfolder folder;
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
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

} // namespace
