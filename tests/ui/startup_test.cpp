// Kelmora: start-up, the About window, and how the program ends.
#include "uitest.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "projectinfo.h"
#include "tweakcases.h"
#include "ui/layer/fonts.h"
#include "ui/windows/choicehost.h"

namespace {

using startup = programtest;

// The main window is not made before OK, not even once About is on the screen.
TEST_F(startup, ShowsTheAboutWindowAloneWithNoMainWindow)
{
    windows->showabout();
    QWidget* about = findwindow("aboutfrm");
    ASSERT_TRUE(hascontrols(about, {"Label1", "Label2", "Label3"}));
    EXPECT_TRUE(QTest::qWaitForWindowExposed(about));
    settle();
    EXPECT_EQ(programwindows().size(), 1);
    EXPECT_EQ(findwindow("mainfrm"), nullptr);
    for (const char* label : {"Label1", "Label2", "Label3"})
        EXPECT_FALSE(control<QLabel>(about, label)->text().isEmpty()) << label;
}

// A border that shows against both the black window and the label itself.
TEST_F(startup, AboutLabelsShowTheirBorders)
{
    windows->showabout();
    QWidget* about = findwindow("aboutfrm");
    ASSERT_TRUE(hascontrols(about, {"Label1", "Label2", "Label3"}));
    const QImage shown = about->grab().toImage();
    for (const char* name : {"Label1", "Label2", "Label3"}) {
        const QRect label = control(about, name)->geometry();
        const QColor inside = shown.pixelColor(label.topLeft() + QPoint(4, 4));
        for (const QPoint edge : {label.topLeft(), label.bottomRight()}) {
            EXPECT_NE(shown.pixelColor(edge), QColor(Qt::black)) << name;
            EXPECT_NE(shown.pixelColor(edge), inside) << name;
        }
    }
}

TEST_F(startup, OkLeadsToTheMainWindowInItsStartState)
{
    QWidget* main = startintomain();
    ASSERT_TRUE(hascontrols(main, {"clockcmb", "refreshcmb", "battxt"}));
    EXPECT_EQ(findwindow("aboutfrm"), nullptr);
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(dynamic_cast<choicehost&>(*main).choices(), kelmora::startstate());
    EXPECT_EQ(control<QComboBox>(main, "clockcmb")->currentText(), "50 Mhz Normalt");
    EXPECT_FALSE(control(main, "refreshcmb")->isVisible());
    for (QLineEdit* field : main->findChildren<QLineEdit*>())
        EXPECT_FALSE(field->isVisible()) << field->objectName().toStdString();
    EXPECT_TRUE(control<QPlainTextEdit>(main, "battxt")->toPlainText().isEmpty());
    EXPECT_EQ(ended.count(), 0);
}

TEST_F(startup, ClosingTheAboutWindowEndsWithoutAMainWindow)
{
    windows->showabout();
    findwindow("aboutfrm")->close();
    settle();
    EXPECT_EQ(ended.count(), 1);
    EXPECT_TRUE(programwindows().isEmpty());
}

// A window the main window opens beside itself, About or Help, and the button that opens it.
struct besidecase {
    const char* name;
    const char* opener;
    const char* window;
    friend void PrintTo(const besidecase& c, std::ostream* out) { *out << c.name; }
};

class besidemain : public programtest, public testing::WithParamInterface<besidecase> {};

// A second press brings the same window forward; its OK leaves every choice of the main window as it was.
TEST_P(besidemain, OpensOnceAndOkKeepsEveryChoice)
{
    const besidecase& c = GetParam();
    QWidget* main = startintomain();
    ASSERT_TRUE(hascontrols(main, {"memchk", "redgchk", "redgtxt", c.opener}));
    click(control(main, "memchk"));
    click(control(main, "redgchk"));
    auto* red = control<QLineEdit>(main, "redgtxt");
    red->selectAll();
    QTest::keyClicks(red, "0.7");
    const kelmora::tweakset before = dynamic_cast<choicehost&>(*main).choices();

    click(control(main, c.opener));
    QWidget* window = findwindow(c.window);
    ASSERT_NE(window, nullptr);
    click(control(main, c.opener));
    EXPECT_EQ(findwindow(c.window), window) << "a second window was opened";
    EXPECT_EQ(programwindows().size(), 2);
    EXPECT_TRUE(main->isVisible());

    click(control(window, "Command1"));
    settle();
    EXPECT_EQ(findwindow(c.window), nullptr);
    EXPECT_EQ(findwindow("mainfrm"), main);
    EXPECT_TRUE(red->isVisible());
    EXPECT_EQ(red->text(), "0.7");
    EXPECT_EQ(dynamic_cast<choicehost&>(*main).choices(), before);
    EXPECT_EQ(ended.count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Windows, besidemain,
    testing::Values(besidecase{"About", "aboutcmd", "aboutfrm"}, besidecase{"Help", "helpcmd", "helpfrm"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(startup, QuitEndsAtOnceClosingHelpAndAbout)
{
    QWidget* main = startintomain();
    ASSERT_NE(main, nullptr);
    click(control(main, "helpcmd"));
    click(control(main, "aboutcmd"));
    ASSERT_EQ(programwindows().size(), 3);

    click(control(main, "Command1"));
    EXPECT_EQ(ended.count(), 1);
    for (QWidget* window : programwindows())
        EXPECT_FALSE(window->isVisible()) << window->objectName().toStdString();
    settle();
    EXPECT_TRUE(programwindows().isEmpty());
    EXPECT_EQ(ended.count(), 1);
}

TEST_F(startup, ClosingTheMainWindowLeavesHelpUntilItsOk)
{
    QWidget* main = startintomain();
    ASSERT_NE(main, nullptr);
    click(control(main, "helpcmd"));
    main->close();
    settle();
    EXPECT_EQ(findwindow("mainfrm"), nullptr);
    QWidget* help = findwindow("helpfrm");
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(ended.count(), 0);

    click(control(help, "Command1"));
    settle();
    EXPECT_EQ(ended.count(), 1);
}

TEST_F(startup, MainWindowShownAgainAfterCloseStartsAfresh)
{
    QWidget* main = startintomain();
    ASSERT_NE(main, nullptr);
    click(control(main, "aboutcmd"));
    click(control(main, "bppchk"));
    main->close();
    settle();
    click(control(findwindow("aboutfrm"), "Command1"));
    settle();
    main = findwindow("mainfrm");
    ASSERT_TRUE(hascontrols(main, {"bppchk", "clockcmb"}));
    EXPECT_FALSE(control<QCheckBox>(main, "bppchk")->isChecked());
    EXPECT_EQ(control<QComboBox>(main, "clockcmb")->count(), 11);
}

// How each window presents itself: caption, client area, icon, first focus.
struct framecase {
    const char* name;
    const char* opener; // the main-window button that opens it; "" for the main window, nullptr for About
    const char* title;
    QSize client;
    bool icon;
    const char* firstfocus;

    friend void PrintTo(const framecase& c, std::ostream* out) { *out << c.name; }
};

class windowframe : public programtest, public testing::WithParamInterface<framecase> {};

TEST_P(windowframe, MatchesItsLayout)
{
    const framecase& c = GetParam();
    QWidget* window = nullptr;
    if (c.opener) {
        QWidget* main = startintomain();
        ASSERT_NE(main, nullptr);
        if (*c.opener)
            click(control(main, c.opener));
        window = findwindow(c.name);
    } else {
        windows->showabout();
        window = findwindow(c.name);
    }
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), c.title);
    EXPECT_EQ(window->size(), c.client);
    EXPECT_EQ(!window->windowIcon().isNull(), c.icon);
    EXPECT_EQ(window->focusWidget(), control(window, c.firstfocus));
    // An ordinary window: the system's frame with every control, nothing customised.
    EXPECT_EQ(window->windowType(), Qt::Window);
    EXPECT_FALSE(window->windowFlags() & (Qt::CustomizeWindowHint | Qt::FramelessWindowHint));
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        EXPECT_FALSE(button->text().contains('&')) << "access key on " << button->objectName().toStdString();
    for (QPushButton* button : window->findChildren<QPushButton*>())
        EXPECT_FALSE(button->isDefault() || button->autoDefault()) << button->objectName().toStdString();
    // At the program's own font, no caption is cut off by its control's fixed size.
    EXPECT_EQ(window->font(), dialogfont());
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        EXPECT_LE(button->sizeHint().width(), button->width()) << button->objectName().toStdString();
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (label->pixmap().isNull()) {
            const int needed = label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
            EXPECT_LE(needed, label->height()) << label->objectName().toStdString();
            if (!label->wordWrap()) {
                EXPECT_LE(label->sizeHint().width(), label->width()) << label->objectName().toStdString();
            }
        }
    }
    for (QGroupBox* frame : window->findChildren<QGroupBox*>())
        EXPECT_LE(frame->minimumSizeHint().width(), frame->width()) << frame->objectName().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Windows, windowframe,
    testing::Values(framecase{"aboutfrm", nullptr, "About Kelmora", {400, 366}, false, "Command1"},
        framecase{"mainfrm", "", "Kelmora " KELMORA_VERSION, {498, 489}, true, "redgchk"},
        framecase{"helpfrm", "helpcmd", "Help Kelmora", {388, 388}, false, "Command1"},
        framecase{"savefrm", "Command2", "Save settings", {451, 314}, false, "File1"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
