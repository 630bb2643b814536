// Kelmora: reading a batch file back: line by line as DOS reads it, what a
// save writes coming back unchanged, and every file the loader refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "core/batgen.h"
#include "core/batread.h"
#include "testsupport.h"
#include "tweakcases.h"

using namespace kelmora;
namespace fs = std::filesystem;

namespace {

// One of Kelmora's lines: its number, and whether the windows show its value.
struct owncase {
    int number;
    bool shown;

    bool operator==(const owncase&) const = default;
    friend void PrintTo(const owncase& c, std::ostream* out) { *out << c.number << (c.shown ? "" : " not shown"); }
};

struct readcase {
    const char* name;
    std::string bytes;
    std::function<void(tweakset&)> set; // what the file sets, over the start state
    std::vector<owncase> own;

    friend void PrintTo(const readcase& c, std::ostream* out) { *out << c.name; }
};

std::vector<owncase> ownof(const batchchoices& read)
{
    std::vector<owncase> own;
    for (const ownline& line : read.own)
        own.push_back({line.line.number, line.shown});
    return own;
}

class Reading : public testing::TestWithParam<readcase> {};

TEST_P(Reading, SetsWhatDosWouldAndFindsKelmorasLines)
{
    const readcase& c = GetParam();
    tweakset expected = startstate();
    c.set(expected);
    const batchchoices read = batread(c.bytes);
    EXPECT_EQ(read.choices, expected);
    EXPECT_EQ(ownof(read), c.own);
}

const auto nothing = [](tweakset&) {};

INSTANTIATE_TEST_SUITE_P(Lines, Reading,
    testing::Values(readcase{"KelmorasStartFile", "\r\nSET SST_GRXCLK=50\r\n", nothing, {{2, true}}},
        readcase{"LowerCaseNamesAndLineFeeds", "set sst_fastmem=1\nSet Sst_GrxClk=57\nsEt fx_glide_no_splash=1",
            [](tweakset& t) { t.memchk = t.spinnchk = true, t.clockcmb = 4; }, {{1, true}, {2, true}, {3, true}}},
        readcase{"LaterSetWins", "SET SST_GRXCLK=55\r\nSET SST_GAMMA=0.9\r\nSET SST_GRXCLK=60\r\nSET SST_GAMMA=1.1",
            [](tweakset& t) { t.clockcmb = 7, t.gchk = true, t.gtxt = "1.1"; },
            {{1, true}, {2, true}, {3, true}, {4, true}}},
        readcase{"LaterValueNotShownStillWins",
            "SET SST_VSYNC=0\r\nSET SST_VSYNC=1\r\nSET SST_GRXCLK=57\r\n"
            "SET SST_GRXCLK=54\r\nSET SST_BGAMMA=0.8\r\nSET SST_BGAMMA=1>NUL",
            nothing, {{1, true}, {2, false}, {3, true}, {4, false}, {5, true}, {6, false}}},
        readcase{"UsersOwnLinesSetNothing",
            "@ECHO OFF\r\nREM Voodoo tweaks\r\nSET PATH=C:\\DOS\r\nSET SST_FASTMEM\r\nSETSST_FASTMEM=1\r\n"
            ":start\r\nSET =1\r\nSET\r\nSET SST_FASTMEM =1\r\nREM SET SST_FASTMEM=1\r\n",
            nothing, {}},
        readcase{"EmptyAndBlankLinesPass", "\r\n\r\n  \t\r\n\tset  SST_FASTPCIRD=1\r\n\n",
            [](tweakset& t) { t.pcichk = true; }, {{4, true}}},
        readcase{
            "EchoOffSignBeforeTheCommand", "@SET SST_VIDEO_24BPP=1", [](tweakset& t) { t.bppchk = true; }, {{1, true}}},
        readcase{"SwitchesTakeOnlyTheValueKelmoraWrites",
            "SET SST_FASTMEM=2\r\nSET FX_GLIDE_NO_SPLASH=0\r\nSET SST_VIDEO_FILTER_THRESHOLD=65535\r\nSET "
            "SST_BACKPORCH=",
            [](tweakset& t) { t.blurchk = true; }, {{1, false}, {2, false}, {3, true}, {4, false}}},
        readcase{"ClockNotInTheTable", "SET SST_GRXCLK=52\r\nSET SST_GRXCLK=64\r\nSET SST_GRXCLK=5 7", nothing,
            {{1, false}, {2, false}, {3, false}}},
        readcase{"RefreshWrittenByHandWithoutTheBlank", "SET SST_SCREENREFRESH=60",
            [](tweakset& t) { t.refreshchk = true, t.refreshcmb = 0; }, {{1, true}}},
        readcase{"RefreshAsKelmoraWritesIt", "SET SST_SCREENREFRESH=85 ",
            [](tweakset& t) { t.refreshchk = true, t.refreshcmb = 2; }, {{1, true}}},
        readcase{"NumbersWithTrailingBlanks", "SET SST_GRXCLK=63  \r\nSET SST_SCREENREFRESH=120 \r\nSET SST_FASTMEM=1 ",
            [](tweakset& t) { t.clockcmb = 10, t.refreshchk = true, t.refreshcmb = 3, t.memchk = true; },
            {{1, true}, {2, true}, {3, true}}},
        readcase{"RefreshNotInTheTable", "SET SST_SCREENREFRESH=100\r\nSET SST_SCREENREFRESH= 60", nothing,
            {{1, false}, {2, false}}},
        readcase{"EmptyListValuesAreNoSelection", "SET SST_GRXCLK=\r\nSET SST_SCREENREFRESH=",
            [](tweakset& t) { t.clockcmb = -1, t.refreshchk = true, t.refreshcmb = -1; }, {{1, true}, {2, true}}},
        readcase{"GammaValueUnchangedBlanksAndAll", "SET SST_GAMMA= 1.5 \r\nSET SST_RGAMMA=\r\nSET SST_GGAMMA=1=2",
            [](tweakset& t) {
                t.gchk = true, t.gtxt = " 1.5 ";
                t.redgchk = true, t.redgtxt = "";
                t.greengchk = true, t.greengtxt = "1=2";
            },
            {{1, true}, {2, true}, {3, true}}},
        readcase{"GammaEightBitLettersPass", "SET SST_BGAMMA=1,2\xE9\xC3\xA9",
            [](tweakset& t) { t.bluegchk = true, t.bluegtxt = "1,2\xE9\xC3\xA9"; }, {{1, true}}},
        readcase{"GammaRefusedAsTheFieldRefusesIt",
            "SET SST_GAMMA=1|MORE\r\nSET SST_RGAMMA=%PATH%\r\nSET SST_GGAMMA=1^&\r\nSET SST_BGAMMA=1\x07", nothing,
            {{1, false}, {2, false}, {3, false}, {4, false}}},
        readcase{
            "LoneCarriageReturnStaysInTheLine", "SET SST_FASTMEM=1\rSET SST_FASTPCIRD=1\r\n", nothing, {{1, false}}},
        readcase{"CtrlZEndsTheFile", "SET SST_FASTMEM=1\r\n\x1aSET SST_FASTPCIRD=1\r\nECHO never run",
            [](tweakset& t) { t.memchk = true; }, {{1, true}}},
        readcase{"DosboxReadsAutoexecOnly",
            "# made by hand\n\n[sdl]\nfullscreen=false\nSET SST_FASTMEM=1\n[AutoExec]\nmount c ~/dos\n"
            "# SET SST_FASTPCIRD=1\nset sst_grxclk=57\n[dos]\nSET SST_VSYNC=0\n",
            [](tweakset& t) { t.clockcmb = 4; }, {{9, true}}},
        readcase{"DosboxJoinsItsAutoexecSections",
            "[autoexec]\nSET SST_GRXCLK=55\n[sdl]\n[autoexec]\nSET SST_GRXCLK=54\n", nothing, {{2, true}, {5, false}}},
        readcase{"FirstLineNotAHeaderIsABatchFile", "REM [autoexec]\r\n[autoexec]\r\nSET SST_FASTMEM=1\r\n",
            [](tweakset& t) { t.memchk = true; }, {{3, true}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Every file a save writes reads back into choices that write the same bytes,
// with no line left out.
class RoundTrip : public testing::TestWithParam<tweakcase> {};

TEST_P(RoundTrip, ReadingTheWrittenFileWritesItAgain)
{
    const std::string text = batgen(GetParam().choices);
    const batchchoices read = batread(text + "\r\n");
    EXPECT_EQ(batgen(read.choices), text);
    EXPECT_TRUE(std::ranges::all_of(read.own, &ownline::shown));
}

INSTANTIATE_TEST_SUITE_P(
    EveryCase, RoundTrip, testing::ValuesIn(tweakcases()), [](const auto& info) { return info.param.name; });

// The loader, on what a user could name.
class Loading : public testing::Test {
protected:
    scratchfolder folder;
    fs::path file = folder.path() / "voodoo.bat";
};

TEST_F(Loading, GivesTheFileByteForByte)
{
    const std::string bytes = std::string("\r\nSET SST_GRXCLK=50\r\n\0\xff\x1a", 24);
    scratchfolder::write(file, bytes);
    EXPECT_EQ(batload(file.string()), bytes);
    scratchfolder::write(file, std::string(batlimit, 'x'));
    EXPECT_EQ(batload(file.string()).size(), batlimit);
    scratchfolder::write(file, "");
    EXPECT_EQ(batload(file.string()), "");
}

struct refusalcase {
    const char* name;
    need needs;
    std::function<fs::path(const fs::path& folder)> make;
    std::error_condition reason;

    friend void PrintTo(const refusalcase& c, std::ostream* out) { *out << c.name; }
};

class Refusing : public testing::TestWithParam<refusalcase> {};

TEST_P(Refusing, NamesThePathAndTheReason)
{
    const refusalcase& c = GetParam();
    scratchfolder folder;
    const std::string path = c.make(folder.path()).string();
    try {
        std::optional<ordinaryuser> user;
        if (c.needs == need::folderrights)
            user.emplace();
        batload(path);
        ADD_FAILURE() << "read " << path;
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code(), c.reason) << error.what();
        EXPECT_EQ(std::string(error.what()), spelt(path) + ": " + error.code().message());
    }
}

std::error_condition refused(fileerror reason)
{
    return make_error_condition(reason);
}

fs::path madefile(const fs::path& path, const std::string& bytes)
{
    scratchfolder::write(path, bytes);
    return path;
}

INSTANTIATE_TEST_SUITE_P(Files, Refusing,
    testing::ValuesIn(cases_here<refusalcase>({
        {"Missing", need::nothing, [](const fs::path& f) { return f / "missing.bat"; },
            std::errc::no_such_file_or_directory},
        // The message cannot set the terminal's colours.
        {"MissingWithAnEscapeInItsName", need::nothing, [](const fs::path& f) { return f / "gone\x1b[7m.bat"; },
            std::errc::no_such_file_or_directory},
        {"Folder", need::nothing, [](const fs::path& f) { return f; }, refused(fileerror::isfolder)},
        {"Device", need::nothing, [](const fs::path& f) { return devicein(f); }, refused(fileerror::isdevice)},
        {"NamedPipeWithoutWriterDoesNotHang", need::nonfiles,
            [](const fs::path& f) {
                makefifo(f / "pipe.bat");
                return f / "pipe.bat";
            },
            refused(fileerror::ispipe)},
        {"Socket", need::nonfiles,
            [](const fs::path& f) {
                makesocket(f / "socket.bat");
                return f / "socket.bat";
            },
            refused(fileerror::issocket)},
        {"LargerThanAnyBatchFile", need::nothing,
            [](const fs::path& f) { return madefile(f / "big.bat", std::string(batlimit + 1, '\n')); },
            refused(fileerror::toolarge)},
        {"Unreadable", need::folderrights,
            [](const fs::path& f) {
                const fs::path file = madefile(f / "closed.bat", "SET SST_FASTMEM=1\r\n");
                fs::permissions(file, fs::perms::none);
                return file;
            },
            std::errc::permission_denied},
    })),
    [](const auto& info) { return std::string(info.param.name); });

// Each call of a load failed in turn: refused with the system's reason, or
// read all the same where only the close failed.
struct loadfault {
    const char* name;
    savecall call;
    bool refused;

    friend void PrintTo(const loadfault& c, std::ostream* out) { *out << c.name; }
};

class FailingLoad : public testing::TestWithParam<loadfault> {};

TEST_P(FailingLoad, RefusesWithTheReasonOrReads)
{
    const loadfault& c = GetParam();
    scratchfolder folder;
    const fs::path file = madefile(folder.path() / "voodoo.bat", "\r\nSET SST_FASTMEM=1\r\n");
    const failingcall fault(c.call, callfault::failure);
    try {
        EXPECT_EQ(batload(file.string()), "\r\nSET SST_FASTMEM=1\r\n");
        EXPECT_FALSE(c.refused) << "read in spite of the failing call";
    } catch (const std::system_error& error) {
        EXPECT_TRUE(c.refused) << error.what();
        EXPECT_EQ(error.code(), std::errc::io_error) << error.what();
    }
    EXPECT_TRUE(fault.fired()) << "the load never made the failing call";
}

INSTANTIATE_TEST_SUITE_P(Calls, FailingLoad,
    testing::Values(loadfault{"Open", savecall::open, true}, loadfault{"Stat", savecall::stat, true},
        loadfault{"Read", savecall::read, true}, loadfault{"Close", savecall::close, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
