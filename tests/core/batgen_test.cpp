// Kelmora: the batch text, case by case.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/batgen.h"
#include "tweakcases.h"

using namespace kelmora;

namespace {

// Each row changes a fresh start state through its `choose` function and compares the whole string
// from batgen with the expected bytes, so line order, blanks and line breaks count as much as the
// values. Every expected line begins with its own CR LF and none ends with one; the closing line
// break is added by batsave. The row's name also becomes part of the test's name, so it must be
// unique and made of letters and digits.
struct batcase {
    const char* name;
    std::function<void(tweakset&)> choose;
    std::string expected;

    friend void PrintTo(const batcase& c, std::ostream* out) { *out << c.name; }
};

class BatchText : public testing::TestWithParam<batcase> {};

// The choices are built anew for each row, so a row may overwrite the whole state, as
// EverythingOnInRuleOrder does, without touching the others.
TEST_P(BatchText, IsExactlyTheExpectedBytes)
{
    tweakset choices = startstate();
    GetParam().choose(choices);
    EXPECT_EQ(batgen(choices), GetParam().expected);
}

// The clock line is written whatever boxes are checked, so the rows that leave `clockcmb` alone
// have to expect it too.
const std::string clock50 = "\r\nSET SST_GRXCLK=50";

// The clock is picked by its place in a table: 2 gives 53, as 52 is not in it, while -1 and 11
// fall outside and leave the value empty. A refresh of 75 is expected with a blank after it, one
// of 120 without.
INSTANTIATE_TEST_SUITE_P(Rules, BatchText,
    testing::Values(batcase{"StartStateIsOnlyTheClockLine", [](tweakset&) {}, clock50},
        batcase{"EverythingOnInRuleOrder", [](tweakset& t) { t = everythingon(); },
            "\r\nSET FX_GLIDE_NO_SPLASH=1"
            "\r\nSET SST_TEXMAP_DISABLE=1"
            "\r\nSET SST_FASTMEM=1"
            "\r\nSET SST_FASTPCIRD=1"
            "\r\nSET SST_VIDEO_FILTER_THRESHOLD=65535"
            "\r\nSET SST_BACKPORCH=1"
            "\r\nSET SST_VSYNC=0"
            "\r\nSET SST_GRXCLK=63"
            "\r\nSET SST_GAMMA=1.2"
            "\r\nSET SST_RGAMMA=1.2"
            "\r\nSET SST_GGAMMA=1.2"
            "\r\nSET SST_BGAMMA=1.2"
            "\r\nSET SST_SCREENREFRESH=120"
            "\r\nSET SST_VIDEO_24BPP=1"},
        batcase{"LogoBoxSwitchesTheSplashOff", [](tweakset& t) { t.spinnchk = true; },
            "\r\nSET FX_GLIDE_NO_SPLASH=1" + clock50},
        batcase{"BlurAndLightPairWithTheirVariables", [](tweakset& t) { t.blurchk = t.lightchk = true; },
            "\r\nSET SST_VIDEO_FILTER_THRESHOLD=65535\r\nSET SST_BACKPORCH=1" + clock50},
        batcase{"ClockSkips52", [](tweakset& t) { t.clockcmb = 2; }, "\r\nSET SST_GRXCLK=53"},
        batcase{"ClockWithoutSelectionHasNoValue", [](tweakset& t) { t.clockcmb = -1; }, "\r\nSET SST_GRXCLK="},
        batcase{"ClockPastTheTableHasNoValue", [](tweakset& t) { t.clockcmb = 11; }, "\r\nSET SST_GRXCLK="},
        batcase{"RefreshKeepsItsTrailingBlank", [](tweakset& t) { t.refreshchk = true, t.refreshcmb = 1; },
            clock50 + "\r\nSET SST_SCREENREFRESH=75 "},
        batcase{"RefreshWithoutSelectionHasNoValue", [](tweakset& t) { t.refreshchk = true, t.refreshcmb = -1; },
            clock50 + "\r\nSET SST_SCREENREFRESH="},
        batcase{"RefreshOffIgnoresItsSelection", [](tweakset& t) { t.refreshcmb = 3; }, clock50},
        batcase{
            "EmptyGammaText", [](tweakset& t) { t.redgchk = true, t.redgtxt = ""; }, clock50 + "\r\nSET SST_RGAMMA="},
        batcase{"GammaTextCopiedBlanksAndAll", [](tweakset& t) { t.gchk = true, t.gtxt = " 1.5 "; },
            clock50 + "\r\nSET SST_GAMMA= 1.5 "},
        batcase{"EightBitGammaTextCopiedAsBytes", [](tweakset& t) { t.bluegchk = true, t.bluegtxt = "1,2\xE9"; },
            clock50 + "\r\nSET SST_BGAMMA=1,2\xE9"},
        batcase{"GammaTextsOfUncheckedBoxesNeverAppear",
            [](tweakset& t) {
                // Three unchecked boxes get a text that would stand out if it were copied; the
                // green box alone is on, so 0.8 is the one gamma value expected.
                t.gtxt = t.redgtxt = t.bluegtxt = "9.9";
                t.greengchk = true, t.greengtxt = "0.8";
            },
            clock50 + "\r\nSET SST_GGAMMA=0.8"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
