// Kelmora tests: every window worked from the keyboard alone, in its focus order.
#include "uitest.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <filesystem>
#include <iterator>
#include <span>
#include <vector>

#include "ui/controls/folderlist.h"
#include "workingfolder.h"

namespace {

namespace fs = std::filesystem;

// One key, typed into the control that has the focus in `window`, then where the focus must be: `focus` in
// `next`, the window that is then in front (none once the program has ended). `check`, when given, says what the
// key did.
struct keystep {
    const char* window;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* typed;
    const char* next;
    const char* focus;
    void (*check)(QWidget* next);
};

constexpr Qt::KeyboardModifiers none = Qt::NoModifier;
constexpr Qt::KeyboardModifiers shift = Qt::ShiftModifier;

keystep tab(const char* window, const char* focus)
{
    return {window, Qt::Key_Tab, none, nullptr, window, focus, nullptr};
}

keystep backtab(const char* window, const char* focus)
{
    return {window, Qt::Key_Backtab, shift, nullptr, window, focus, nullptr};
}

keystep press(const char* window, Qt::Key key, const char* next, const char* focus, void (*check)(QWidget*))
{
    return {window, key, none, nullptr, next, focus, check};
}

keystep type(const char* window, const char* text, const char* focus, void (*check)(QWidget*))
{
    return {window, Qt::Key_unknown, none, text, window, focus, check};
}

bool checked(QWidget* window, const char* box)
{
    return control<QAbstractButton>(window, box)->isChecked();
}

bool shown(QWidget* window, const char* name)
{
    return control(window, name)->isVisible();
}

QString text(QWidget* window, const char* field)
{
    return control<QLineEdit>(window, field)->text();
}

int row(QWidget* window, const char* list)
{
    return control<QComboBox>(window, list)->currentIndex();
}

// The Save window opens on a working folder with two files and a subfolder.
class keyboardpath : public programtest {
protected:
    void SetUp() override
    {
        fs::create_directories(working.path() / "games");
        scratchfolder::write(working.path() / "autoexec.bat", "x");
        scratchfolder::write(working.path() / "config.sys", "x");
    }

    workingfolder working;
};

// After a first round of the main window, each control of every window is worked once with the key a user would
// use on it, walked with Tab and Shift+Tab up to Quit.
const keystep worked[] = {
    // Each gamma box shows its field, which then takes its place in the order.
    press("mainfrm", Qt::Key_Space, "mainfrm", "redgchk", [](QWidget* w) { EXPECT_TRUE(shown(w, "redgtxt")); }),
    tab("mainfrm", "redgtxt"),
    type("mainfrm", "0.9", "redgtxt", [](QWidget* w) { EXPECT_EQ(text(w, "redgtxt"), "0.9"); }),
    tab("mainfrm", "greengchk"),
    press("mainfrm", Qt::Key_Space, "mainfrm", "greengchk", [](QWidget* w) { EXPECT_TRUE(shown(w, "greengtxt")); }),
    tab("mainfrm", "bluegchk"),
    press("mainfrm", Qt::Key_Space, "mainfrm", "bluegchk", [](QWidget* w) { EXPECT_TRUE(shown(w, "bluegtxt")); }),
    tab("mainfrm", "gchk"),
    press("mainfrm", Qt::Key_Space, "mainfrm", "gchk", [](QWidget* w) { EXPECT_TRUE(shown(w, "gtxt")); }),
    tab("mainfrm", "gtxt"),
    tab("mainfrm", "greengtxt"),
    tab("mainfrm", "bluegtxt"),
    tab("mainfrm", "refreshchk"),
    press("mainfrm", Qt::Key_Space, "mainfrm", "refreshchk", [](QWidget* w) { EXPECT_TRUE(shown(w, "refreshcmb")); }),
    backtab("mainfrm", "refreshcmb"),
    press("mainfrm", Qt::Key_Down, "mainfrm", "refreshcmb", [](QWidget* w) { EXPECT_EQ(row(w, "refreshcmb"), 1); }),
    tab("mainfrm", "refreshchk"),
    tab("mainfrm", "bppchk"),
    press("mainfrm", Qt::Key_Space, "mainfrm", "bppchk", [](QWidget* w) { EXPECT_TRUE(checked(w, "bppchk")); }),
    tab("mainfrm", "spinnchk"),
    press("mainfrm", Qt::Key_Space, "mainfrm", "spinnchk", [](QWidget* w) { EXPECT_TRUE(checked(w, "spinnchk")); }),
    tab("mainfrm", "textchk"),
    press("mainfrm", Qt::Key_Space, "mainfrm", "textchk", [](QWidget* w) { EXPECT_TRUE(checked(w, "textchk")); }),
    tab("mainfrm", "clockcmb"),
    press("mainfrm", Qt::Key_Down, "mainfrm", "clockcmb", [](QWidget* w) { EXPECT_EQ(row(w, "clockcmb"), 1); }),
    press("mainfrm", Qt::Key_Up, "mainfrm", "clockcmb", [](QWidget* w) { EXPECT_EQ(row(w, "clockcmb"), 0); }),
    tab("mainfrm", "memchk"),
    press("mainfrm", Qt::Key_Space, "mainfrm", "memchk", [](QWidget* w) { EXPECT_TRUE(checked(w, "memchk")); }),
    tab("mainfrm", "pcichk"),
    press("mainfrm", Qt::Key_Space, "mainfrm", "pcichk", [](QWidget* w) { EXPECT_TRUE(checked(w, "pcichk")); }),

    // Help and About open in front and their OK, the one control they have, closes them.
    tab("mainfrm", "helpcmd"),
    press("mainfrm", Qt::Key_Return, "helpfrm", "Command1", nullptr),
    tab("helpfrm", "Command1"),
    backtab("helpfrm", "Command1"),
    press("helpfrm", Qt::Key_Return, "mainfrm", "helpcmd", [](QWidget*) { EXPECT_EQ(findwindow("helpfrm"), nullptr); }),
    press("mainfrm", Qt::Key_Space, "helpfrm", "Command1", nullptr),
    press("helpfrm", Qt::Key_Space, "mainfrm", "helpcmd", [](QWidget*) { EXPECT_EQ(findwindow("helpfrm"), nullptr); }),
    tab("mainfrm", "aboutcmd"),
    press("mainfrm", Qt::Key_Return, "aboutfrm", "Command1", nullptr),
    press("aboutfrm", Qt::Key_Return, "mainfrm", "aboutcmd",
        [](QWidget* w) {
            EXPECT_EQ(findwindow("aboutfrm"), nullptr);
            EXPECT_EQ(text(w, "redgtxt"), "0.9");
        }),
    tab("mainfrm", "Command1"),
    tab("mainfrm", "blurchk"),
    press("mainfrm", Qt::Key_Space, "mainfrm", "blurchk", [](QWidget* w) { EXPECT_TRUE(checked(w, "blurchk")); }),
    tab("mainfrm", "lightchk"),
    press("mainfrm", Qt::Key_Space, "mainfrm", "lightchk", [](QWidget* w) { EXPECT_TRUE(checked(w, "lightchk")); }),
    tab("mainfrm", "vsyncchk"),
    press("mainfrm", Qt::Key_Space, "mainfrm", "vsyncchk", [](QWidget* w) { EXPECT_TRUE(checked(w, "vsyncchk")); }),
    tab("mainfrm", "Picture1"),
    tab("mainfrm", "Command3"),
    tab("mainfrm", "battxt"),
    tab("mainfrm", "Command2"),

    // The Save window: Cancel first, then a save into a subfolder under a typed name.
    press("mainfrm", Qt::Key_Space, "savefrm", "File1", nullptr),
    tab("savefrm", "filenamn"),
    tab("savefrm", "Drive1"),
    tab("savefrm", "Dir1"),
    tab("savefrm", "command1"),
    press(
        "savefrm", Qt::Key_Return, "mainfrm", "Command2", [](QWidget*) { EXPECT_EQ(findwindow("savefrm"), nullptr); }),
    press("mainfrm", Qt::Key_Return, "savefrm", "File1", nullptr),
    press("savefrm", Qt::Key_Down, "savefrm", "File1",
        [](QWidget* w) { EXPECT_EQ(text(w, "filenamn"), "autoexec.bat"); }),
    tab("savefrm", "filenamn"),
    type("savefrm", "keys.bat", "filenamn", [](QWidget* w) { EXPECT_EQ(text(w, "filenamn"), "keys.bat"); }),
    tab("savefrm", "Drive1"),
    tab("savefrm", "Dir1"),
    press("savefrm", Qt::Key_Down, "savefrm", "Dir1", nullptr),
    press("savefrm", Qt::Key_Return, "savefrm", "Dir1",
        [](QWidget* w) { EXPECT_TRUE(control<folderlist>(w, "Dir1")->path().endsWith("games")); }),
    tab("savefrm", "command1"),
    tab("savefrm", "Command2"),
    backtab("savefrm", "command1"),
    tab("savefrm", "Command2"),
    tab("savefrm", "File1"),
    backtab("savefrm", "Command2"),
    press("savefrm", Qt::Key_Return, "mainfrm", "Command2",
        [](QWidget* w) {
            EXPECT_EQ(findwindow("savefrm"), nullptr);
            EXPECT_TRUE(control<QPlainTextEdit>(w, "battxt")->toPlainText().contains("SET SST_RGAMMA=0.9"));
        }),

    // Clear, then Quit.
    backtab("mainfrm", "battxt"),
    backtab("mainfrm", "Command3"),
    press("mainfrm", Qt::Key_Space, "mainfrm", "Command3",
        [](QWidget* w) {
            EXPECT_FALSE(checked(w, "redgchk"));
            EXPECT_FALSE(shown(w, "redgtxt"));
            EXPECT_TRUE(control<QPlainTextEdit>(w, "battxt")->toPlainText().isEmpty());
        }),
    backtab("mainfrm", "Picture1"),
    backtab("mainfrm", "vsyncchk"),
    backtab("mainfrm", "lightchk"),
    backtab("mainfrm", "blurchk"),
    backtab("mainfrm", "Command1"),
    press("mainfrm", Qt::Key_Return, nullptr, nullptr, nullptr),
};

// The focus order of every window, from the About window at start to Quit.
std::vector<keystep> path()
{
    std::vector<keystep> steps{
        tab("aboutfrm", "Command1"),
        backtab("aboutfrm", "Command1"),
        press("aboutfrm", Qt::Key_Return, "mainfrm", mainfocus.front(), nullptr),
    };
    // Hidden fields and the refresh list are passed over while their boxes are off.
    for (const char* name : std::span(mainfocus).subspan(1))
        steps.push_back(tab("mainfrm", name));
    steps.push_back(tab("mainfrm", mainfocus.front()));
    steps.push_back(backtab("mainfrm", mainfocus.back()));
    steps.push_back(tab("mainfrm", mainfocus.front()));
    steps.insert(steps.end(), std::begin(worked), std::end(worked));
    return steps;
}

TEST_F(keyboardpath, ReachesAndWorksEveryControlOfEveryWindow)
{
    windows->showabout();
    settle();
    int at = 0;
    for (const keystep& step : path()) {
        SCOPED_TRACE(testing::Message() << "step " << at++ << ": " << step.window << ", "
                                        << (step.typed ? step.typed : QKeySequence(step.key).toString().toStdString())
                                        << " to " << (step.focus ? step.focus : "the end"));
        QWidget* window = findwindow(step.window);
        ASSERT_NE(window, nullptr);
        // As the desktop does when the window in front goes: the one left takes the keyboard.
        if (!window->isActiveWindow()) {
            window->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        }
        QWidget* focused = window->focusWidget();
        ASSERT_NE(focused, nullptr);
        const QWidget* before = step.next ? findwindow(step.next) : nullptr;
        const bool opens = !before || !before->isVisible();
        if (step.typed)
            QTest::keyClicks(focused, step.typed);
        else
            QTest::keyClick(focused, step.key, step.modifiers);
        settle();
        if (!step.next) {
            EXPECT_EQ(ended.count(), 1);
            break;
        }
        QWidget* next = findwindow(step.next);
        ASSERT_NE(next, nullptr);
        ASSERT_TRUE(next->isVisible());
        // A window the key opened takes the keyboard itself, or the next key would go nowhere.
        if (opens) {
            EXPECT_TRUE(next->isActiveWindow());
        }
        ASSERT_NE(next->focusWidget(), nullptr);
        ASSERT_EQ(next->focusWidget()->objectName().toStdString(), step.focus);
        if (step.check)
            step.check(next);
    }
    EXPECT_NE(scratchfolder::contents(working.path() / "games" / "keys.bat").find("\r\nSET SST_RGAMMA=0.9\r\n"),
        std::string::npos);
}

} // namespace
