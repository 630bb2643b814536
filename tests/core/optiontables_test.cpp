// Kelmora: the clock and refresh lists and their look-ups.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/optiontables.h"

using namespace kelmora;

// Holds the clock and refresh tables to the texts shown beside their values, then checks the
// look-ups that turn a list index into a value. The table tests walk each row, while the look-up
// cases pin indexes at and just past both ends.
TEST(OptionTables, ClockValuesAreTheMegahertzOfTheirText)
{
    std::set<std::string_view> values;
    for (const option& row : clocktab) {
        // The 4 is the length of " Mhz": for "50" the first six characters must be "50 Mhz", and a
        // suffix such as " Normalt" is ignored.
        EXPECT_EQ(row.text.substr(0, row.value.size() + 4), std::string(row.value) + " Mhz") << row.text;
        values.insert(row.value);
    }
    // The set drops duplicates, so equal sizes mean no value occurs twice.
    EXPECT_EQ(values.size(), clocktab.size());
    EXPECT_EQ(clocktab.front().text, "50 Mhz Normalt");
    EXPECT_EQ(clocktab.back().value, "63");
    EXPECT_FALSE(values.contains("52") || values.contains("54") || values.contains("56"));
}

TEST(OptionTables, OnlyClocksAbove57CarryAWarning)
{
    for (const option& row : clocktab) {
        const bool warned = row.text.ends_with(" Warning");
        // This compares text, which orders like numbers only while values have two digits: "100"
        // would sort below "57".
        EXPECT_EQ(warned, row.value > "57") << row.text;
    }
}

TEST(OptionTables, RefreshValuesAreThreeCharactersOfTheirRate)
{
    for (const option& row : refreshtab) {
        EXPECT_EQ(row.value.size(), 3u) << row.text;
        const auto digits = row.text.substr(0, row.text.size() - 2);
        EXPECT_EQ(row.text.substr(digits.size()), "Hz");
        EXPECT_EQ(row.value.substr(0, digits.size()), digits);
    }
}

struct lookupcase {
    const char* name;
    std::string_view (*lookup)(int);
    int index;
    std::string_view expected;

    friend void PrintTo(const lookupcase& c, std::ostream* out) { *out << c.name; }
};

class OptionLookup : public testing::TestWithParam<lookupcase> {};

TEST_P(OptionLookup, GivesTheTableValueOrNothing)
{
    EXPECT_EQ(GetParam().lookup(GetParam().index), GetParam().expected);
}

// Index 2 gives "53" because the list skips 52; -1 and one past the last row give empty text.
INSTANTIATE_TEST_SUITE_P(Tables, OptionLookup,
    testing::Values(lookupcase{"ClockFirst", clockvalue, 0, "50"}, lookupcase{"ClockSkips52", clockvalue, 2, "53"},
        lookupcase{"ClockFirstWarning", clockvalue, 5, "58"}, lookupcase{"ClockLast", clockvalue, 10, "63"},
        lookupcase{"ClockNoSelection", clockvalue, -1, ""}, lookupcase{"ClockPastEnd", clockvalue, 11, ""},
        lookupcase{"RefreshFirstKeepsBlank", refreshvalue, 0, "60 "},
        lookupcase{"RefreshLastHasNoBlank", refreshvalue, 3, "120"},
        lookupcase{"RefreshNoSelection", refreshvalue, -1, ""}, lookupcase{"RefreshPastEnd", refreshvalue, 4, ""}),
    [](const auto& info) { return std::string(info.param.name); });
