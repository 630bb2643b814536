// Kelmora: the order of names in the Save window's lists. CTest runs this in
// the C locale, as a bare system or a build machine has it.
#include <gtest/gtest.h>

#include <QStringList>

#include "testsupport.h"
#include "ui/controls/listorder.h"

namespace {

struct ordercase {
    const char* name;
    QStringList given;
    QStringList sorted;
    need needs = need::systemsortkeys;

    friend void PrintTo(const ordercase& c, std::ostream* out) { *out << c.name; }
};

class naturalorder : public testing::TestWithParam<ordercase> {};
// Under Wine every case is left out.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(naturalorder);

TEST_P(naturalorder, SortsAsFileDialogsDo)
{
    QStringList names = GetParam().given;
    sortnaturally(names);
    EXPECT_EQ(names, GetParam().sorted);
}

INSTANTIATE_TEST_SUITE_P(Names, naturalorder,
    testing::ValuesIn(cases_here<ordercase>(
        {ordercase{"NumbersByValue", {"100.txt", "10.txt", "9.txt"}, {"9.txt", "10.txt", "100.txt"}},
            ordercase{"CaseIgnored", {"c.txt", "b.bat", "A.txt", "D.TXT"}, {"A.txt", "b.bat", "c.txt", "D.TXT"}},
            ordercase{"NumbersInsideNames", {"save10b", "Save9", "save10a", "save1"},
                {"save1", "Save9", "save10a", "save10b"}},
            ordercase{"LeadingZeros", {"8.bat", "007.bat", "06.bat"}, {"06.bat", "007.bat", "8.bat"}},
            // Names equal to the collation still come in one order, whatever order they came in.
            ordercase{"EqualButForCase", {"a.txt", "A.txt", "B.txt"}, {"A.txt", "a.txt", "B.txt"}},
            ordercase{"EqualButForCaseReversed", {"B.txt", "A.txt", "a.txt"}, {"A.txt", "a.txt", "B.txt"}}})),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
