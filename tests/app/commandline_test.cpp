// Kelmora: the command line read into what it asks for, and FILE's choices under the options, in-process.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <filesystem>
#include <string>
#include <system_error>
#include <variant>

#include "app/commandline.h"
#include "core/batgen.h"
#include "core/batread.h"
#include "testsupport.h"
#include "tweakcases.h"
#include "ui/platform/systemtext.h"

namespace {

using kelmora::tweakset;

tweakset with(void (*change)(tweakset&))
{
    tweakset t;
    change(t);
    return t;
}

commandline parsed(QStringList arguments)
{
    arguments.prepend("kelmora");
    return parsecommandline(arguments);
}

// What a sound line must be: the choices it lays over the start state, and the roads it takes.
struct soundcase {
    const char* name;
    QStringList arguments;
    tweakset choices;
    bool print = false;
    const char* output = nullptr;
    const char* file = "";

    friend void PrintTo(const soundcase& c, std::ostream* out) { *out << c.name; }
};

class soundline : public testing::TestWithParam<soundcase> {};

TEST_P(soundline, AsksForItsChoicesAndRoads)
{
    const soundcase& c = GetParam();
    const commandline line = parsed(c.arguments);
    const auto* asked = std::get_if<request>(&line);
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(applyoptions(*asked, kelmora::startstate()), c.choices);
    EXPECT_EQ(asked->print, c.print);
    EXPECT_EQ(asked->output.has_value(), c.output != nullptr);
    if (c.output) {
        EXPECT_EQ(asked->output->toStdString(), c.output);
    }
    EXPECT_EQ(asked->file.toStdString(), c.file);
    EXPECT_EQ(asked->wantswindows(), !c.print && !c.output);
}

INSTANTIATE_TEST_SUITE_P(Lines, soundline,
    testing::Values(soundcase{"NothingOpensTheWindowsAtTheStartState", {}, tweakset{}},
        soundcase{"EveryOption",
            {"-p", "--no-logo", "--no-textures", "--fast-memory", "--fast-pci-read", "--blurry-screen",
                "--light-effects", "--no-vsync", "--24bpp", "--clock", "63", "--gamma", "1.2", "--red-gamma", "1.2",
                "--green-gamma", "1.2", "--blue-gamma", "1.2", "--refresh", "120"},
            kelmora::everythingon(), true},
        soundcase{"RefreshAsTypedPicksTheEntryWithItsBlank", {"--refresh=60"},
            with([](tweakset& t) { t.refreshchk = true, t.refreshcmb = 0; })},
        soundcase{"ClockPicksItsEntry", {"--clock", "57"}, with([](tweakset& t) { t.clockcmb = 4; })},
        soundcase{"GammaValueKeptAsTyped", {"--red-gamma", " 0,9 "},
            with([](tweakset& t) { t.redgchk = true, t.redgtxt = " 0,9 "; })},
        // As the program's start reads its arguments: a Latin-1 byte in a UTF-8 system is kept as itself.
        soundcase{"GammaBytesOfAnotherCodePage", {"--gamma", fromcodepage("1.2\xE5")},
            with([](tweakset& t) { t.gchk = true, t.gtxt = "1.2\xE5"; })},
        soundcase{"OutputAndPrint", {"-o", "games/quake.bat", "-p"}, tweakset{}, true, "games/quake.bat"},
        soundcase{"FileAsTyped", {"../quake.bat"}, tweakset{}, false, nullptr, "../quake.bat"}),
    [](const auto& info) { return std::string(info.param.name); });

struct usagecase {
    const char* name;
    QStringList arguments;
    const char* message;

    friend void PrintTo(const usagecase& c, std::ostream* out) { *out << c.name; }
};

class usageline : public testing::TestWithParam<usagecase> {};

TEST_P(usageline, IsOneSentenceNamingWhatWasTyped)
{
    const commandline line = parsed(GetParam().arguments);
    const auto* error = std::get_if<usageerror>(&line);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->message.toStdString(), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Lines, usageline,
    testing::Values(
        usagecase{"ClockNotInTheList", {"--clock", "54", "-p"},
            "Invalid value '54' for '--clock': the clock in MHz is one of 50 51 53 55 57 58 59 60 61 62 63."},
        usagecase{"RefreshNotInTheList", {"--refresh", "100"},
            "Invalid value '100' for '--refresh': the refresh rate in Hz is one of 60 75 85 120."},
        usagecase{"GammaTheFieldWouldRefuse", {"--gamma", "1.2>NUL"},
            "Invalid value '1.2>NUL' for '--gamma': a gamma value holds no line break, no control character and "
            "none of < > | & ^ %, which would make the SET line do more than set the gamma."},
        usagecase{"UnknownOption", {"--overclock"}, "Unknown option 'overclock'."},
        usagecase{"MissingValue", {"-p", "--clock"}, "Missing value after '--clock'."},
        usagecase{
            "TwoFiles", {"-p", "a.bat", "b.bat"}, "Unexpected argument 'b.bat': Kelmora takes one batch file at most."},
        // The line is refused before FILE is looked for.
        usagecase{"UsageErrorBeforeTheFile", {"missing.bat", "--clock", "52"},
            "Invalid value '52' for '--clock': the clock in MHz is one of 50 51 53 55 57 58 59 60 61 62 63."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(endingline, HelpAndVersionWinOverTheRest)
{
    EXPECT_TRUE(std::holds_alternative<helprequest>(parsed({"-p", "--help", "--clock", "57"})));
    EXPECT_TRUE(std::holds_alternative<versionrequest>(parsed({"--version", "quake.bat"})));
}

request asking(const std::filesystem::path& file, QStringList options = {})
{
    options << QString::fromStdU16String(file.u16string());
    return std::get<request>(parsed(options));
}

TEST(filechoices, OptionsApplyOverTheFile)
{
    scratchfolder folder;
    const auto file = folder.path() / "quake.bat";
    scratchfolder::write(
        file, kelmora::batgen(with([](tweakset& t) { t.clockcmb = 3, t.memchk = t.bppchk = true; })) + "\r\n");
    const startchoices read = readchoices(asking(file, {"--clock", "57", "--no-vsync"}));
    EXPECT_EQ(read.choices, with([](tweakset& t) { t.clockcmb = 4, t.memchk = t.bppchk = t.vsyncchk = true; }));
    EXPECT_TRUE(read.unshown.empty());
}

TEST(filechoices, AFileThatCannotBeReadIsNamedInTheError)
{
    scratchfolder folder;
    try {
        readchoices(asking(folder.path() / "missing.bat"));
        ADD_FAILURE() << "a missing file was read";
    } catch (const std::system_error& error) {
        EXPECT_NE(std::string(error.what()).find("missing.bat: "), std::string::npos) << error.what();
    }
}

// Every file a save writes, read back into the same choices.
class readback : public testing::TestWithParam<kelmora::tweakcase> {};

TEST_P(readback, GivesTheSameBatchText)
{
    scratchfolder folder;
    const std::string bytes = kelmora::batgen(GetParam().choices) + "\r\n";
    scratchfolder::write(folder.path() / "game.bat", bytes);
    const startchoices read = readchoices(asking(folder.path() / "game.bat"));
    EXPECT_EQ(kelmora::batgen(read.choices) + "\r\n", bytes);
    EXPECT_EQ(kelmora::savedbytes(read.file ? &*read.file : nullptr, read.choices), bytes);
    EXPECT_TRUE(read.unshown.empty());
}

INSTANTIATE_TEST_SUITE_P(
    EveryCase, readback, testing::ValuesIn(kelmora::tweakcases()), [](const auto& info) { return info.param.name; });

} // namespace
