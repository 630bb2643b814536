// Kelmora: start state and Clear of the tweak record.
#include <gtest/gtest.h>

#include <string>

#include "core/tweakset.h"
#include "tweakcases.h"

using namespace kelmora;

// Compares whole records, so a switch that Clear forgets shows up as inequality with the start
// state, which is itself checked for its list indexes and gamma texts.
TEST(TweakSet, StartStateHasEverySwitchOffAndDefaultTexts)
{
    const tweakset t = startstate();
    EXPECT_EQ(t, cleared(everythingon()));
    EXPECT_EQ(t.clockcmb, 0);
    EXPECT_EQ(t.refreshcmb, 0);
    for (const std::string* text : {&t.gtxt, &t.redgtxt, &t.greengtxt, &t.bluegtxt})
        EXPECT_EQ(*text, "1.2");
}

TEST(TweakSet, ClearKeepsTypedGammaTexts)
{
    tweakset t = everythingon();
    t.gtxt = "";
    t.redgtxt = "0.9";
    t.greengtxt = " 1.5";
    t.bluegtxt = "abc";
    t.clockcmb = -1;
    t.refreshcmb = -1;

    // Only the four texts differ from the start state, so both indexes must return from -1 to 0.
    tweakset expected = startstate();
    expected.gtxt = "";
    expected.redgtxt = "0.9";
    expected.greengtxt = " 1.5";
    expected.bluegtxt = "abc";
    EXPECT_EQ(cleared(t), expected);
}
