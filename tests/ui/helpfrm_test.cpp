// Kelmora: the Help window.
#include "uitest.h"

#include <QLabel>

#include "ui/windows/helpfrm.h"

namespace {

// The Help window alone.
class helpalone : public windowtest {
protected:
    void SetUp() override
    {
        help = new helpfrm;
        help->show();
        ASSERT_TRUE(hascontrols(help, {"Label7", "Label8", "Command1"}));
    }
    void TearDown() override
    {
        delete help;
        windowtest::TearDown();
    }

    QPointer<helpfrm> help;
};

TEST_F(helpalone, NamesTheDistributorsPlaces)
{
    EXPECT_TRUE(control<QLabel>(help, "Label7")->text().startsWith("Check out our honepage at: "));
    EXPECT_TRUE(control<QLabel>(help, "Label8")->text().startsWith("Or send us an email at: "));
}

TEST_F(helpalone, OkDiscardsIt)
{
    click(control(help, "Command1"));
    settle();
    EXPECT_TRUE(help.isNull());
}

} // namespace
