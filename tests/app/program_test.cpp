// Kelmora: the real program started from a command line, as a script would:
// exit statuses, the bytes on standard output, the lines on standard error.
// What a line asks for is read in-process (commandline_test.cpp).
#include <gtest/gtest.h>

#include <QProcess>

#include <cerrno>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "core/batread.h"
#include "projectinfo.h"
#include "runprogram.h"
#include "testsupport.h"

namespace {

// The usage error for a value, and its line that points to the help.
const std::string separator(1, static_cast<char>(std::filesystem::path::preferred_separator));
const std::string seehelp = "Run \"kelmora --help\" to see the options.";

struct linecase {
    const char* name;
    std::map<std::string, std::string> files; // made in the working folder first
    QStringList arguments;
    int status;
    std::string out;
    // Each line of standard error starts with its entry: the system's own
    // reasons end a line in the system's words.
    std::vector<std::string> errstarts;

    friend void PrintTo(const linecase& c, std::ostream* out) { *out << c.name; }
};

class commandlinerun : public testing::TestWithParam<linecase> {};

TEST_P(commandlinerun, EndsWithItsStatusAndOutput)
{
    const linecase& c = GetParam();
    scratchfolder folder;
    for (const auto& [name, bytes] : c.files) {
        std::filesystem::create_directories((folder.path() / name).parent_path());
        scratchfolder::write(folder.path() / name, bytes);
    }
    const runresult result = runkelmora(folder, c.arguments);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.out, c.out);
    ASSERT_EQ(result.errlines.size(), c.errstarts.size()) << testing::PrintToString(result.errlines);
    for (std::size_t at = 0; at < c.errstarts.size(); ++at)
        EXPECT_EQ(result.errlines[at].substr(0, c.errstarts[at].size()), c.errstarts[at]);
}

const std::string handwritten = "@echo off\n"
                                "rem Tweaks for Quake\n"
                                "set sst_grxclk=55\n"
                                "Set Sst_FastMem=1\n"
                                "\n"
                                "SET SST_GRXCLK=57\n"
                                "SET SST_VSYNC=1\n"
                                "SET SST_SCREENREFRESH=75\n"
                                "quake.exe\n";

INSTANTIATE_TEST_SUITE_P(Runs, commandlinerun,
    testing::Values(linecase{"PrintWithoutAnyDisplay", {}, {"--print"}, 0, "\r\nSET SST_GRXCLK=50\r\n", {}},
        linecase{"HandWrittenFileKeepsItsLinesAndNamesThoseNotShown", {{"quake.bat", handwritten}}, {"-p", "quake.bat"},
            0,
            "@echo off\nrem Tweaks for Quake\nSET SST_FASTMEM=1\nSET SST_GRXCLK=57\nSET SST_SCREENREFRESH=75 \n\n"
            "quake.exe\n",
            {"quake.bat:7: SET SST_VSYNC=1: writes no SST_VSYNC line"}},
        linecase{"OptionsOverADosboxConfiguration", {{"game.conf", "[sdl]\r\n[autoexec]\r\nSET SST_GRXCLK=54\r\n"}},
            {"game.conf", "--clock", "57", "-p"}, 0, "[sdl]\r\n[autoexec]\r\nSET SST_GRXCLK=57\r\n",
            {"game.conf:3: SET SST_GRXCLK=54: writes SET SST_GRXCLK=57"}},
        // A batch file's line, or a name, cannot move the cursor or clear the terminal.
        linecase{"ControlCharactersInALineAreSpeltOut", {{"esc.bat", "SET SST_GAMMA=\x1b[2J\rdone\r\n"}},
            {"-p", "esc.bat"}, 0, "SET SST_GRXCLK=50\r\n",
            {"esc.bat:1: SET SST_GAMMA=^[[2J^Mdone: writes no SST_GAMMA line"}},
        linecase{
            "ControlCharactersInANameAreSpeltOut", {}, {"-p", "gone\x1b[7m.bat"}, 1, "", {"kelmora: gone^[[7m.bat: "}},
        linecase{"ControlCharactersInAValueAreSpeltOut", {}, {"--clock", "5\x1b[2J\b"}, 2, "",
            {"kelmora: Invalid value '5^[[2J^H' for '--clock': ", seehelp}},
        linecase{"ControlCharactersInAnOptionAreSpeltOut", {}, {"--x\x1b[7m"}, 2, "",
            {"kelmora: Unknown option 'x^[[7m'.", seehelp}},
        linecase{"OutputSavesAndPrintsNothing", {{"voodoo.bat", std::string(500, 'x')}},
            {"-o", "voodoo.bat", "--24bpp"}, 0, "", {}},
        linecase{"ClockNotInTheList", {}, {"--clock", "54", "-p"}, 2, "",
            {"kelmora: Invalid value '54' for '--clock': the clock in MHz is one of 50 51 53 55 57 58 59 60 61 62 63.",
                seehelp}},
        linecase{"UnknownOption", {}, {"--overclock"}, 2, "", {"kelmora: Unknown option 'overclock'.", seehelp}},
        linecase{"FileThatIsNotThere", {}, {"-p", "missing.bat"}, 1, "", {"kelmora: missing.bat: "}},
        linecase{"FileTooLarge", {{"big.bat", std::string(kelmora::batlimit + 1, '\n')}}, {"--print", "big.bat"}, 1, "",
            {"kelmora: big.bat: this file is larger than 64 KiB, too large for a batch file of SET lines"}},
        linecase{"OutputOntoAFolder", {{"games/quake.bat", ""}}, {"-o", "games"}, 1, "",
            {"kelmora: games: this is a folder, not a file"}},
        linecase{"OutputWithNoName", {}, {"--output", QString::fromStdString("games" + separator)}, 1, "",
            {"kelmora: games" + separator + ": no file name"}},
        linecase{"OutputOfAFileThatCannotBeRead", {}, {"missing.bat", "-o", "voodoo.bat"}, 1, "",
            {"kelmora: missing.bat: "}},
        linecase{"Version", {}, {"--version"}, 0, "kelmora " KELMORA_VERSION "\n", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(commandlinefiles, OutputWritesWhatPrintShowsAndNothingElse)
{
    scratchfolder folder;
    scratchfolder::write(folder.path() / "voodoo.bat", std::string(500, 'x'));
    const QStringList options{"--clock", "60", "--gamma", "0.8"};
    const runresult printed = runkelmora(folder, QStringList{"-p"} + options);
    ASSERT_EQ(runkelmora(folder, QStringList{"-o", "voodoo.bat"} + options).status, 0);
    EXPECT_EQ(scratchfolder::contents(folder.path() / "voodoo.bat"), printed.out);
    EXPECT_EQ(printed.out, "\r\nSET SST_GRXCLK=60\r\nSET SST_GAMMA=0.8\r\n");
}

TEST(commandlinefiles, HelpNamesEveryOption)
{
    scratchfolder folder;
    const runresult help = runkelmora(folder, {"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* option : {"--print", "--output", "--no-logo", "--no-textures", "--fast-memory", "--fast-pci-read",
             "--blurry-screen", "--light-effects", "--no-vsync", "--24bpp", "--clock", "--gamma", "--red-gamma",
             "--green-gamma", "--blue-gamma", "--refresh", "--help", "--version", "FILE"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    EXPECT_NE(help.out.find("Spinning 3Dfx logo"), std::string::npos);
    EXPECT_TRUE(help.errlines.empty());
}

#ifndef _WIN32
// Standard output or error full or closed, as a shell leaves them: a run says so with status 1 and
// saves nothing; a save that needs neither stream succeeds with status 0.
struct streamcase {
    const char* name;
    const char* redirect; // as a shell writes it
    QStringList arguments;
    int status;
    bool saved;
    std::vector<std::string> errlines;

    friend void PrintTo(const streamcase& c, std::ostream* out) { *out << c.name; }
};

class streamrun : public testing::TestWithParam<streamcase> {};

TEST_P(streamrun, TellsWhatArrived)
{
    const streamcase& c = GetParam();
    scratchfolder folder;
    // Its clock is no entry of the list: the line is named on standard error.
    scratchfolder::write(folder.path() / "quake.bat", "SET SST_GRXCLK=54\r\nSET SST_FASTMEM=1\r\n");
    QProcess shell;
    shell.setWorkingDirectory(QString::fromStdString(folder.string()));
    shell.start(
        "/bin/sh", QStringList{"-c", QString("exec \"$0\" \"$@\" ") + c.redirect, KELMORA_PROGRAM} + c.arguments);
    shell.closeWriteChannel();
    ASSERT_TRUE(shell.waitForFinished(30000));
    EXPECT_EQ(shell.exitCode(), c.status);
    EXPECT_EQ(std::filesystem::exists(folder.path() / "voodoo.bat"), c.saved);
    std::vector<std::string> errlines;
    for (const QByteArray& line : shell.readAllStandardError().split('\n'))
        if (!line.isEmpty())
            errlines.push_back(line.toStdString());
    EXPECT_EQ(errlines, c.errlines);
}

const std::string closed = "kelmora: standard output: " + std::generic_category().message(EBADF);
const std::string full = "kelmora: standard output: " + std::generic_category().message(ENOSPC);

INSTANTIATE_TEST_SUITE_P(Streams, streamrun,
    testing::Values(streamcase{"VersionToAFullDisk", ">/dev/full", {"--version"}, 1, false, {full}},
        streamcase{"HelpToAClosedStream", ">&-", {"--help"}, 1, false, {closed}},
        streamcase{"PrintToAClosedStream", ">&-", {"--print"}, 1, false, {closed}},
        streamcase{"PrintAndOutputToAClosedStreamSaveNothing", ">&-", {"-p", "-o", "voodoo.bat"}, 1, false,
            {closed, "kelmora: voodoo.bat: not saved, as the batch file's bytes did not reach standard output"}},
        streamcase{"NameNotSavedIsSpeltOut", ">&-", {"-p", "-o", "voodoo\x1b[7m.bat"}, 1, false,
            {closed, "kelmora: voodoo^[[7m.bat: not saved, as the batch file's bytes did not reach standard output"}},
        streamcase{"OutputNeedsNoStandardOutput", ">&-", {"-o", "voodoo.bat"}, 0, true, {}},
        streamcase{"LinesNamedToAFullStandardErrorSaveNothing", "2>/dev/full", {"quake.bat", "-o", "voodoo.bat"}, 1,
            false, {}}),
    [](const auto& info) { return std::string(info.param.name); });
// A C1 control in UTF-8 (U+009B, CSI) does in a terminal what ESC [ does: spelt so.
INSTANTIATE_TEST_SUITE_P(Utf8Runs, commandlinerun,
    testing::Values(linecase{"C1ControlsInALineAreSpeltOut",
                        {{"csi.bat",
                            "SET SST_GAMMA=\xc2\x9b"
                            "2J\r\n"}},
                        {"-p", "csi.bat"}, 0, "SET SST_GRXCLK=50\r\n",
                        {"csi.bat:1: SET SST_GAMMA=^[[2J: writes no SST_GAMMA line"}},
        linecase{"C1ControlsInANameAreSpeltOut", {},
            {"-p",
                "gone\u009b"
                "7m.bat"},
            1, "", {"kelmora: gone^[[7m.bat: "}}),
    [](const auto& info) { return std::string(info.param.name); });
// Names and gamma values of old DOS disks, in CP437 or CP850, that are not UTF-8: every byte of the
// arguments and of FILE reaches the system and the batch file as it was.
TEST(commandlinebytes, ArgumentsAndGammaValuesKeepEveryByte)
{
    scratchfolder folder;
    scratchfolder::write(folder.path() / "caf\xe9.bat", "SET SST_GAMMA=1.2\xe9\r\n");
    const auto run = [&](const char* line) {
        QProcess shell;
        shell.setWorkingDirectory(QString::fromStdString(folder.string()));
        shell.start("/bin/sh", {"-c", line, KELMORA_PROGRAM});
        shell.waitForFinished(30000);
        return std::pair{shell.exitCode(), shell.readAllStandardOutput().toStdString()};
    };
    // The file with Kelmora's lines in its own place.
    const std::string expected = "SET SST_GRXCLK=50\r\nSET SST_GAMMA=1.2\xe9\r\n";
    EXPECT_EQ(run(R"sh(exec "$0" --print "$(printf 'caf\351.bat')")sh"), std::pair(0, expected));
    EXPECT_EQ(run(R"sh(exec "$0" "$(printf 'caf\351.bat')" -o "$(printf 'out\351.bat')")sh").first, 0);
    EXPECT_EQ(run(R"sh(exec "$0" -o "$(printf 'out\350.bat')")sh").first, 0);
    EXPECT_EQ(scratchfolder::contents(folder.path() / "out\xe9.bat"), expected);
    EXPECT_EQ(scratchfolder::contents(folder.path() / "out\xe8.bat"), "\r\nSET SST_GRXCLK=50\r\n");
}
#endif

} // namespace
