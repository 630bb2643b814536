// Kelmora: the main window's boxes, lists and buttons.
#include "uitest.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <span>

#include "core/optiontables.h"

#include "tweakcases.h"
#include "ui/windows/mainfrm.h"

namespace {

// The main window alone, as the window layer would show it.
class mainwindow : public windowtest {
protected:
    void SetUp() override
    {
        main = new mainfrm(navigator);
        main->show();
        ASSERT_TRUE(hascontrols(main,
            {"spinnchk", "textchk", "memchk", "pcichk", "blurchk", "lightchk", "vsyncchk", "clockcmb", "gchk", "gtxt",
                "redgchk", "redgtxt", "greengchk", "greengtxt", "bluegchk", "bluegtxt", "refreshchk", "refreshcmb",
                "bppchk", "battxt", "Command1", "Command2", "Command3", "aboutcmd", "helpcmd"}));
    }
    void TearDown() override
    {
        delete main;
        windowtest::TearDown();
    }

    QCheckBox* box(const char* name) { return control<QCheckBox>(main, name); }
    QLineEdit* field(const char* name) { return control<QLineEdit>(main, name); }
    QComboBox* list(const char* name) { return control<QComboBox>(main, name); }
    QPlainTextEdit* battxt() { return control<QPlainTextEdit>(main, "battxt"); }
    kelmora::tweakset choices() { return main->choices(); }

    void retype(QLineEdit* into, const char* text)
    {
        into->selectAll();
        QTest::keyClick(into, Qt::Key_Delete);
        QTest::keyClicks(into, text);
    }

    fakenavigator navigator;
    QPointer<mainfrm> main;
};

TEST_F(mainwindow, StartsInTheStartState)
{
    EXPECT_EQ(choices(), kelmora::startstate());
    for (const char* follower : {"gtxt", "redgtxt", "greengtxt", "bluegtxt", "refreshcmb"})
        EXPECT_FALSE(control(main, follower)->isVisible()) << follower;
    EXPECT_TRUE(battxt()->toPlainText().isEmpty());
    EXPECT_TRUE(navigator.asked.empty());
}

// What each button asks of the window layer, and whether the window stays.
struct buttoncase {
    const char* button;
    const char* asks;
    bool stays;

    friend void PrintTo(const buttoncase& c, std::ostream* out) { *out << c.button; }
};

class button : public mainwindow, public testing::WithParamInterface<buttoncase> {};

TEST_P(button, AsksTheWindowLayer)
{
    const kelmora::tweakset before = choices();
    click(control(main, GetParam().button));
    EXPECT_EQ(navigator.asked, std::vector<std::string>{GetParam().asks});
    EXPECT_EQ(main->isVisible(), GetParam().stays);
    EXPECT_EQ(choices(), before);
}

INSTANTIATE_TEST_SUITE_P(Buttons, button,
    testing::Values(buttoncase{"Command2", "showsave", false}, buttoncase{"Command1", "endatonce", true},
        buttoncase{"aboutcmd", "showabout", true}, buttoncase{"helpcmd", "showhelp", true}),
    [](const auto& info) { return std::string(info.param.button); });

struct followcase {
    const char* box;
    const char* follower;

    friend void PrintTo(const followcase& c, std::ostream* out) { *out << c.box; }
};

class boxfollower : public mainwindow, public testing::WithParamInterface<followcase> {};

TEST_P(boxfollower, IsShownExactlyWhileItsBoxIsChecked)
{
    QCheckBox* owner = box(GetParam().box);
    QWidget* follower = control(main, GetParam().follower);
    EXPECT_FALSE(follower->isVisible());
    click(owner);
    EXPECT_TRUE(follower->isVisible());
    click(owner);
    EXPECT_FALSE(follower->isVisible());
    click(owner);
    click(control(main, "Command3"));
    EXPECT_FALSE(owner->isChecked());
    EXPECT_FALSE(follower->isVisible());
    // The dimmed third state counts as off.
    owner->setCheckState(Qt::PartiallyChecked);
    EXPECT_FALSE(follower->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Boxes, boxfollower,
    testing::Values(followcase{"gchk", "gtxt"}, followcase{"redgchk", "redgtxt"}, followcase{"greengchk", "greengtxt"},
        followcase{"bluegchk", "bluegtxt"}, followcase{"refreshchk", "refreshcmb"}),
    [](const auto& info) { return std::string(info.param.box); });

// Each list holds its table's texts in table order, and nothing else.
TEST_F(mainwindow, ListsHoldTheTablesInOrder)
{
    const auto holds = [](QComboBox* list, std::span<const kelmora::option> table) {
        ASSERT_EQ(list->count(), static_cast<int>(table.size())) << list->objectName().toStdString();
        for (int row = 0; row < list->count(); ++row)
            EXPECT_EQ(list->itemText(row).toStdString(), table[row].text) << list->objectName().toStdString();
        EXPECT_FALSE(list->isEditable());
    };
    holds(list("clockcmb"), kelmora::clocktab);
    holds(list("refreshcmb"), kelmora::refreshtab);
    click(box("refreshchk"));
    EXPECT_EQ(list("refreshcmb")->currentText(), "60Hz");
}

TEST_F(mainwindow, ChoicesReadEveryControl)
{
    for (const char* name : {"spinnchk", "pcichk", "vsyncchk", "greengchk", "refreshchk", "bppchk"})
        click(box(name));
    box("lightchk")->setCheckState(Qt::PartiallyChecked);
    QTest::keyClick(list("clockcmb"), Qt::Key_Down);
    QTest::keyClick(list("clockcmb"), Qt::Key_Down);
    QTest::keyClick(list("refreshcmb"), Qt::Key_End);
    retype(field("greengtxt"), " 0.9");
    // A field's text counts whether or not its box still shows it.
    click(box("bluegchk"));
    retype(field("bluegtxt"), "");
    click(box("bluegchk"));

    kelmora::tweakset expected = kelmora::startstate();
    expected.spinnchk = expected.pcichk = expected.vsyncchk = true;
    expected.greengchk = expected.refreshchk = expected.bppchk = true;
    expected.clockcmb = 2;
    expected.refreshcmb = 3;
    expected.greengtxt = " 0.9";
    expected.bluegtxt = "";
    EXPECT_EQ(choices(), expected);
}

TEST_F(mainwindow, ClearKeepsTypedGammaTextsAndEmptiesTheBatchText)
{
    for (const char* name : {"spinnchk", "textchk", "memchk", "pcichk", "blurchk", "lightchk", "vsyncchk", "gchk",
             "redgchk", "greengchk", "bluegchk", "refreshchk", "bppchk"})
        click(box(name));
    QTest::keyClick(list("clockcmb"), Qt::Key_End);
    QTest::keyClick(list("refreshcmb"), Qt::Key_End);
    retype(field("redgtxt"), "0.8");
    main->setbattxt("\r\nSET SST_GRXCLK=63");
    EXPECT_EQ(battxt()->toPlainText(), "\nSET SST_GRXCLK=63");

    const kelmora::tweakset before = choices();
    click(control(main, "Command3"));
    EXPECT_EQ(choices(), kelmora::cleared(before));
    EXPECT_EQ(choices().redgtxt, "0.8");
    EXPECT_TRUE(battxt()->toPlainText().isEmpty());
    EXPECT_FALSE(field("redgtxt")->isVisible());

    click(box("redgchk"));
    EXPECT_TRUE(field("redgtxt")->isVisible());
    EXPECT_EQ(field("redgtxt")->text(), "0.8");
}

// The gamma texts stay exactly as typed: letters past ASCII (Cyrillic, where a
// Windows field would take none its code page lacks) and half a surrogate pair,
// which no code page holds.
TEST_F(mainwindow, ClearKeepsGammaTextsOutsideTheCodePage)
{
#ifdef _WIN32
    const QString letters = "1.5";
#else
    const QString letters = QString::fromUtf16(u"\u0436\u0436");
#endif
    const QStringList typed{letters, "1" + QString(QChar(0xD800)), "0.8", ""};
    const char* const fields[] = {"gtxt", "redgtxt", "greengtxt", "bluegtxt"};
    const char* const boxes[] = {"gchk", "redgchk", "greengchk", "bluegchk"};
    for (int at = 0; at < 4; ++at) {
        click(box(boxes[at]));
        field(fields[at])->selectAll();
        QApplication::clipboard()->setText(typed[at]);
        QTest::keyClick(field(fields[at]), typed[at].isEmpty() ? Qt::Key_Delete : Qt::Key_V,
            typed[at].isEmpty() ? Qt::NoModifier : Qt::ControlModifier);
        ASSERT_EQ(field(fields[at])->text(), typed[at]) << fields[at];
    }
    click(control(main, "Command3"));
    for (int at = 0; at < 4; ++at) {
        click(box(boxes[at]));
        EXPECT_EQ(field(fields[at])->text(), typed[at]) << fields[at];
    }
}

TEST_F(mainwindow, UncheckingRefreshKeepsItsEntry)
{
    click(box("refreshchk"));
    QTest::keyClick(list("refreshcmb"), Qt::Key_Down);
    QTest::keyClick(list("refreshcmb"), Qt::Key_Down);
    click(box("refreshchk"));
    EXPECT_FALSE(list("refreshcmb")->isVisible());
    click(box("refreshchk"));
    EXPECT_EQ(list("refreshcmb")->currentText(), "85Hz");
}

TEST_F(mainwindow, BatchTextIsReadOnlyAndFixedPitch)
{
    QPlainTextEdit* text = battxt();
    EXPECT_TRUE(text->isReadOnly());
    EXPECT_TRUE(QFontInfo(text->font()).fixedPitch());
    QTest::keyClicks(text, "typed");
    EXPECT_TRUE(text->toPlainText().isEmpty());
}

// The order Tab walks, hidden and unfocusable controls passed over.
TEST_F(mainwindow, TabWalksTheFocusOrder)
{
    auto walk = [this](int steps) {
        QStringList names;
        for (QWidget* at = main->focusWidget(); steps-- > 0; at = at->nextInFocusChain()) {
            while (!(at->focusPolicy() & Qt::TabFocus) || !at->isVisibleTo(main) || !at->isEnabled())
                at = at->nextInFocusChain();
            names << at->objectName();
        }
        return names;
    };
    QStringList round(mainfocus.begin(), mainfocus.end());
    round << mainfocus.front();
    EXPECT_EQ(walk(static_cast<int>(round.size())), round);

    for (const char* name : {"gchk", "redgchk", "greengchk", "bluegchk", "refreshchk"})
        click(box(name));
    box("redgchk")->setFocus();
    EXPECT_EQ(walk(10),
        QStringList({"redgchk", "redgtxt", "greengchk", "bluegchk", "gchk", "gtxt", "greengtxt", "bluegtxt",
            "refreshcmb", "refreshchk"}));
}

// A picture reached with Tab shows that it has the focus.
TEST_F(mainwindow, PictureBoxesShowTheirFocus)
{
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    for (auto [before, name] : {std::pair{"vsyncchk", "Picture1"}, std::pair{"Command2", "Picture2"}}) {
        QWidget* picture = control(main, name);
        ASSERT_NE(picture, nullptr);
        const QImage unfocused = picture->grab().toImage();
        control(main, before)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_TRUE(picture->hasFocus()) << name;
        EXPECT_NE(picture->grab().toImage(), unfocused) << name;
    }
}

} // namespace
