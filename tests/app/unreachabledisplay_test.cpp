// Kelmora: the real program where DISPLAY names a display that does not
// answer, as in a stale ssh -X session: the windows are refused in one
// sentence, and what needs no window still works.
#include <gtest/gtest.h>

#include <filesystem>

#include "runprogram.h"
#include "testsupport.h"

namespace {

// No X server listens on a display this high.
const QString unreachable = ":917";

TEST(unreachabledisplay, WindowsAreRefusedInOneSentenceWithStatus1)
{
    scratchfolder folder;
    scratchfolder::write(folder.path() / "voodoo.bat", "\r\nSET SST_GRXCLK=50\r\n");
    for (const QStringList& arguments : {QStringList{}, QStringList{"voodoo.bat", "--clock", "57"}}) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const runresult result = runkelmora(folder, arguments, unreachable);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.errlines,
            std::vector<std::string>{
                "Kelmora cannot open its windows: the display :917 named by DISPLAY cannot be reached."});
    }
}

TEST(unreachabledisplay, PrintAndOutputTouchNoWindowSystem)
{
    scratchfolder folder;
    const runresult printed = runkelmora(folder, {"--print", "--no-logo"}, unreachable);
    EXPECT_EQ(printed.status, 0);
    EXPECT_EQ(printed.out, "\r\nSET FX_GLIDE_NO_SPLASH=1\r\nSET SST_GRXCLK=50\r\n");
    EXPECT_TRUE(printed.errlines.empty());
    EXPECT_EQ(runkelmora(folder, {"--output", "voodoo.bat", "--no-logo"}, unreachable).status, 0);
    EXPECT_EQ(scratchfolder::contents(folder.path() / "voodoo.bat"), printed.out);
    EXPECT_EQ(runkelmora(folder, {"--help"}, unreachable).status, 0);
}

} // namespace
