// Kelmora: the Help window.
#include "uitest.h"

#include <QCheckBox>
#include <QLabel>

#include "tweakcases.h"
#include "ui/windows/choicehost.h"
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

using helpwindow = programtest;

TEST_F(helpwindow, OpensOnceBesideTheMainWindow)
{
    QWidget* main = startintomain();
    ASSERT_NE(main, nullptr);
    click(control(main, "helpcmd"));
    QWidget* help = findwindow("helpfrm");
    ASSERT_NE(help, nullptr);
    click(control(main, "helpcmd"));
    EXPECT_EQ(findwindow("helpfrm"), help);
    EXPECT_EQ(programwindows().size(), 2);
    EXPECT_TRUE(main->isVisible());
}

TEST_F(helpwindow, OkLeavesTheMainWindowAsItWas)
{
    QWidget* main = startintomain();
    ASSERT_NE(main, nullptr);
    click(control(main, "blurchk"));
    click(control(main, "gchk"));
    const kelmora::tweakset before = dynamic_cast<choicehost&>(*main).choices();
    click(control(main, "helpcmd"));
    click(control(findwindow("helpfrm"), "Command1"));
    settle();
    EXPECT_EQ(findwindow("helpfrm"), nullptr);
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(dynamic_cast<choicehost&>(*main).choices(), before);
    EXPECT_EQ(ended.count(), 0);
}

} // namespace
