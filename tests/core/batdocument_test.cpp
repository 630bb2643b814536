// Kelmora: a save of a file the choices came from: Kelmora's lines replaced,
// every other byte kept, byte for byte, and the same bytes on a second save.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/batdocument.h"
#include "core/batgen.h"
#include "core/batread.h"
#include "tweakcases.h"

namespace kelmora {

void PrintTo(const unshownline& line, std::ostream* out)
{
    *out << line.number << ": \"" << line.text << "\" " << instead(line);
}

} // namespace kelmora

using namespace kelmora;

namespace {

struct documentcase {
    const char* name;
    std::string bytes;
    std::function<void(tweakset&)> change; // what the user changes after opening the file
    std::string saved;

    friend void PrintTo(const documentcase& c, std::ostream* out) { *out << c.name; }
};

const auto unchanged = [](tweakset&) {};
const auto fastmem = [](tweakset& t) { t.memchk = true; };

class Saving : public testing::TestWithParam<documentcase> {};

TEST_P(Saving, ReplacesKelmorasLinesAndKeepsEveryOtherByte)
{
    const documentcase& c = GetParam();
    const document file = opendocument(c.bytes);
    tweakset choices = file.read.choices;
    c.change(choices);
    const std::string saved = batdocument(file, choices);
    EXPECT_EQ(saved, c.saved);
    SCOPED_TRACE("saved again");
    const document again = opendocument(saved);
    EXPECT_EQ(again.read.choices, choices);
    EXPECT_EQ(batdocument(again, choices), saved);
}

INSTANTIATE_TEST_SUITE_P(BatchFiles, Saving,
    testing::Values(documentcase{"KelmorasOwnFileUnchanged", "\r\nSET SST_FASTMEM=1\r\nSET SST_GRXCLK=57\r\n",
                        unchanged, "\r\nSET SST_FASTMEM=1\r\nSET SST_GRXCLK=57\r\n"},
        documentcase{"HandWrittenFileKeepsItsLines",
            "@echo off\r\nrem Voodoo tweaks\r\nset sst_grxclk=55\r\nset sst_vsync=0\r\necho Voodoo "
            "ready\r\nglquake\r\n",
            fastmem,
            "@echo off\r\nrem Voodoo tweaks\r\nSET SST_FASTMEM=1\r\nSET SST_VSYNC=0\r\nSET SST_GRXCLK=55\r\n"
            "echo Voodoo ready\r\nglquake\r\n"},
        documentcase{"BlockWhereTheFirstLineStood",
            "SET PATH=C:\\DOS\nSET SST_GRXCLK=57\nrem between\nSET SST_GRXCLK=54\nSET SST_FASTMEM=1\nquake\n",
            unchanged, "SET PATH=C:\\DOS\nSET SST_FASTMEM=1\nSET SST_GRXCLK=50\nrem between\nquake\n"},
        documentcase{"NoneOfKelmorasLinesAfterEchoOff", "@echo off\r\nglquake\r\n", fastmem,
            "@echo off\r\nSET SST_FASTMEM=1\r\nSET SST_GRXCLK=50\r\nglquake\r\n"},
        documentcase{"NoneOfKelmorasLinesAtTheTop", "glquake\n", unchanged, "SET SST_GRXCLK=50\nglquake\n"},
        documentcase{"EchoOffAloneWithoutLineEnd", "@echo off", unchanged, "@echo off\r\nSET SST_GRXCLK=50\r\n"},
        documentcase{"EmptyFile", "", unchanged, "SET SST_GRXCLK=50\r\n"},
        documentcase{"LastLineWithoutLineEndStaysSo", "echo go\r\nSET SST_GRXCLK=60", fastmem,
            "echo go\r\nSET SST_FASTMEM=1\r\nSET SST_GRXCLK=60"},
        documentcase{"LaterLineWithoutLineEndGoes", "SET SST_GRXCLK=60\r\necho go\r\nSET SST_FASTMEM=1", unchanged,
            "SET SST_FASTMEM=1\r\nSET SST_GRXCLK=60\r\necho go\r\n"},
        documentcase{"LineEndsOfTheFirstLine", "@echo off\nrem\r\nSET SST_GRXCLK=51\r\n", fastmem,
            "@echo off\nrem\r\nSET SST_FASTMEM=1\nSET SST_GRXCLK=51\n"},
        documentcase{"CarriageReturnsDoubledBeforeTheLineFeed",
            "SET SST_GRXCLK=57\r\r\nSET SST_FASTMEM=1\r\r\necho\r\r\n", unchanged,
            "SET SST_FASTMEM=1\r\nSET SST_GRXCLK=57\r\necho\r\r\n"},
        documentcase{"OtherCodePagesAndBlankLinesKept",
            "rem \x82\x8A\xE9 caf\xC3\xA9\r\n\r\n  \r\nSET SST_GAMMA=1.2\xE9\r\necho \xFF\r\n", unchanged,
            "rem \x82\x8A\xE9 caf\xC3\xA9\r\n\r\n  \r\nSET SST_GRXCLK=50\r\nSET SST_GAMMA=1.2\xE9\r\necho \xFF\r\n"},
        documentcase{"CtrlZAndWhatFollowsKept", "SET SST_GRXCLK=57\r\n\x1aSET SST_GRXCLK=54\r\njunk", fastmem,
            "SET SST_FASTMEM=1\r\nSET SST_GRXCLK=57\r\n\x1aSET SST_GRXCLK=54\r\njunk"},
        documentcase{"CtrlZEndsALineWithoutLineEnd", "@echo off\r\nSET SST_GRXCLK=57\x1a\r\n", unchanged,
            "@echo off\r\nSET SST_GRXCLK=57\x1a\r\n"},
        documentcase{"ByteOrderMarkStaysFirst", "\xEF\xBB\xBF@echo off\r\nglquake\r\n", unchanged,
            "\xEF\xBB\xBF@echo off\r\nSET SST_GRXCLK=50\r\nglquake\r\n"},
        documentcase{"ByteOrderMarkBeforeASet", "\xEF\xBB\xBFset sst_fastmem=1\n", unchanged,
            "\xEF\xBB\xBFSET SST_FASTMEM=1\nSET SST_GRXCLK=50\n"},
        documentcase{"ByteOrderMarkAlone", "\xEF\xBB\xBF", unchanged, "\xEF\xBB\xBFSET SST_GRXCLK=50\r\n"},
        documentcase{"ValuesNotShownReplaced", "@SET SST_VSYNC=1\r\nset sst_gamma=1|more\r\n", unchanged,
            "SET SST_GRXCLK=50\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(DosboxConfigurations, Saving,
    testing::Values(
        documentcase{"BlockInAutoexec",
            "# my game\r\n[sdl]\r\nfullscreen=true\r\n\r\n[autoexec]\r\n# Lines in this section will be run at "
            "startup.\r\nmount c ~/dos\r\nSET SST_GRXCLK=57\r\nc:\r\nglquake\r\n",
            fastmem,
            "# my game\r\n[sdl]\r\nfullscreen=true\r\n\r\n[autoexec]\r\n# Lines in this section will be run at "
            "startup.\r\nmount c ~/dos\r\nSET SST_FASTMEM=1\r\nSET SST_GRXCLK=57\r\nc:\r\nglquake\r\n"},
        documentcase{"OtherSectionsSetsKept", "[dos]\nSET SST_FASTMEM=1\n[AUTOEXEC]\nmount c .\n[cpu]\ncycles=max\n",
            unchanged, "[dos]\nSET SST_FASTMEM=1\n[AUTOEXEC]\nSET SST_GRXCLK=50\nmount c .\n[cpu]\ncycles=max\n"},
        documentcase{"CommentsOfBothKindsBeforeTheFirstHeader",
            "; my game\n# its card\n[sdl]\nSET SST_FASTMEM=1\n[autoexec]\nmount c .\n", unchanged,
            "; my game\n# its card\n[sdl]\nSET SST_FASTMEM=1\n[autoexec]\nSET SST_GRXCLK=50\nmount c .\n"},
        documentcase{"ByteOrderMarkBeforeTheFirstHeader", "\xEF\xBB\xBF[sdl]\r\nSET SST_FASTMEM=1\r\n[autoexec]\r\n",
            unchanged, "\xEF\xBB\xBF[sdl]\r\nSET SST_FASTMEM=1\r\n[autoexec]\r\nSET SST_GRXCLK=50\r\n"},
        documentcase{"AutoexecAfterEchoOff", "[autoexec]\n@echo off\nmount c .\n", unchanged,
            "[autoexec]\n@echo off\nSET SST_GRXCLK=50\nmount c .\n"},
        documentcase{"EmptyAutoexecLast", "[sdl]\n[autoexec]", unchanged, "[sdl]\n[autoexec]\nSET SST_GRXCLK=50\n"},
        documentcase{"NoAutoexecAddedAtTheEnd", "[sdl]\r\nfullscreen=false\r\n", fastmem,
            "[sdl]\r\nfullscreen=false\r\n[autoexec]\r\nSET SST_FASTMEM=1\r\nSET SST_GRXCLK=50\r\n"},
        documentcase{"NoAutoexecNoLastLineEnd", "[sdl]\nfullscreen=false", unchanged,
            "[sdl]\nfullscreen=false\n[autoexec]\nSET SST_GRXCLK=50\n"},
        documentcase{"SecondAutoexecSectionsLinesGo",
            "[autoexec]\nSET SST_GRXCLK=55\n[sdl]\n[autoexec]\nSET SST_GRXCLK=54\necho hi\n", unchanged,
            "[autoexec]\nSET SST_GRXCLK=50\n[sdl]\n[autoexec]\necho hi\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Every set of choices written as Kelmora writes a file reads back and saves as the same bytes.
class OwnFiles : public testing::TestWithParam<tweakcase> {};

TEST_P(OwnFiles, SaveAsTheWriterWrites)
{
    const std::string bytes = batgen(GetParam().choices) + "\r\n";
    const document file = opendocument(bytes);
    EXPECT_EQ(batdocument(file, file.read.choices), bytes);
}

INSTANTIATE_TEST_SUITE_P(
    EveryCase, OwnFiles, testing::ValuesIn(tweakcases()), [](const auto& info) { return info.param.name; });

TEST(Unshown, NamesKelmorasLinesNotShownWithWhatASaveWrites)
{
    const std::string bytes = "@echo off\r\nSET SST_GRXCLK=57\r\nSET SST_GRXCLK=54\r\nrem SET SST_VSYNC=1\r\n"
                              "SET SST_VSYNC=0\r\nset sst_vsync=1\r\nSET SST_GAMMA=1>nul\r\nSET SST_GAMMA=0.9\r\n"
                              "SET SST_GAMMA=1.2\xE9\r\necho unknown\r\n";
    const document file = opendocument(bytes);
    const std::vector<unshownline> expected{
        {3, "SET SST_GRXCLK=54", "SST_GRXCLK", "SET SST_GRXCLK=50"},
        {6, "set sst_vsync=1", "SST_VSYNC", ""},
        {7, "SET SST_GAMMA=1>nul", "SST_GAMMA", "SET SST_GAMMA=1.2\xE9"},
    };
    EXPECT_EQ(unshown(file, file.read.choices), expected);
    // What a save writes is the choices', options and all.
    tweakset choices = file.read.choices;
    choices.vsyncchk = true;
    EXPECT_EQ(unshown(file, choices)[1].writes, "SET SST_VSYNC=0");
}

} // namespace
