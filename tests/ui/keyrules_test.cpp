// Kelmora: Enter and the mouse wheel in the program's windows, as a user would
// press and turn them.
#include "uitest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QWheelEvent>

#include <filesystem>

#include "workingfolder.h"

namespace {

// Sends synthetic key presses and wheel notches to the running program's windows and checks which
// control reacts. The Enter tests run once for each row of the key table, and every press goes
// through one helper that activates the window and focuses the control first. The wheel tests
// start in the main window and send each notch straight to a list, so whether that list has the
// keyboard is the one thing that varies. Files saved along the way are looked for in the fixture's
// working folder.
struct enterkey {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;

    friend void PrintTo(const enterkey& c, std::ostream* out) { *out << c.name; }
};

class enter : public programtest, public testing::WithParamInterface<enterkey> {
protected:
    // Gives `control` the keyboard and presses Enter on it.
    void press(QWidget* window, const char* name)
    {
        QWidget* focused = control(window, name);
        // A failed ASSERT here leaves only this helper; the calling test goes on to its next line.
        ASSERT_NE(focused, nullptr);
        window->activateWindow();
        // A widget reports the focus only while its window is active, so this wait must come
        // before the focus check.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        focused->setFocus();
        ASSERT_TRUE(focused->hasFocus()) << name;
        QTest::keyClick(focused, GetParam().key, GetParam().modifiers);
        settle();
    }

    workingfolder working;
};

// Every window's buttons, along the road of a save.
TEST_P(enter, PressesTheFocusedButtonInEveryWindow)
{
    windows->showabout();
    press(findwindow("aboutfrm"), "Command1");
    QWidget* main = findwindow("mainfrm");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(findwindow("aboutfrm"), nullptr);

    press(main, "helpcmd");
    ASSERT_NE(findwindow("helpfrm"), nullptr);
    press(findwindow("helpfrm"), "Command1");
    EXPECT_EQ(findwindow("helpfrm"), nullptr);

    press(main, "Command2");
    ASSERT_NE(findwindow("savefrm"), nullptr);
    press(findwindow("savefrm"), "command1");
    EXPECT_EQ(findwindow("savefrm"), nullptr);
    EXPECT_TRUE(main->isVisible());

    press(main, "Command2");
    ASSERT_NE(findwindow("savefrm"), nullptr);
    press(findwindow("savefrm"), "Command2");
    EXPECT_EQ(findwindow("savefrm"), nullptr);
    // No box was touched, so the file holds the start state: an empty line, then the clock line.
    EXPECT_EQ(scratchfolder::contents(working.path() / "voodoo.bat"), "\r\nSET SST_GRXCLK=50\r\n");
}

// No window has a default button.
TEST_P(enter, DoesNothingWithTheFocusOffTheButtons)
{
    QWidget* main = startintomain();
    ASSERT_NE(main, nullptr);
    press(main, "spinnchk");
    EXPECT_FALSE(control<QCheckBox>(main, "spinnchk")->isChecked());
    press(main, "clockcmb");
    EXPECT_EQ(programwindows().size(), 1);

    click(control(main, "Command2"));
    QWidget* save = findwindow("savefrm");
    ASSERT_NE(save, nullptr);
    for (const char* name : {"File1", "filenamn", "Drive1", "Dir1"})
        press(save, name);
    // Comparing pointers also catches a Save window that closed and was opened again.
    EXPECT_EQ(findwindow("savefrm"), save);
    EXPECT_FALSE(std::filesystem::exists(working.path() / "voodoo.bat"));
}

// Qt gives the two Enter keys different codes, and the keypad's also carries a modifier. The names
// end up in the test names, as in Keys/enter.PressesTheFocusedButtonInEveryWindow/Return.
INSTANTIATE_TEST_SUITE_P(Keys, enter,
    testing::Values(
        enterkey{"Return", Qt::Key_Return, Qt::NoModifier}, enterkey{"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier}),
    [](const auto& info) { return std::string(info.param.name); });

class wheel : public programtest {
protected:
    void SetUp() override
    {
        main = startintomain();
        ASSERT_NE(main, nullptr);
        // The refresh list is hidden until this box is checked, and a hidden list could not take
        // the keyboard.
        click(control(main, "refreshchk"));
    }

    // One notch of the wheel towards the user, over the middle of `list`.
    static void turn(QComboBox* list)
    {
        const QPointF at = QRectF(list->rect()).center();
        // Qt counts the angle in eighths of a degree, so 120 is the 15 degrees of a usual notch;
        // the minus turns it towards the user.
        QWheelEvent notch(at, list->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
            Qt::NoScrollPhase, false);
        QApplication::sendEvent(list, &notch);
    }

    QWidget* main = nullptr;
};

TEST_F(wheel, ChangesAListOnlyWhileItHasTheKeyboard)
{
    for (const char* name : {"clockcmb", "refreshcmb"}) {
        SCOPED_TRACE(name);
        auto* list = control<QComboBox>(main, name);
        ASSERT_NE(list, nullptr);
        control(main, "Command3")->setFocus();
        turn(list);
        turn(list);
        EXPECT_EQ(list->currentIndex(), 0);
        // A real wheel gives the keyboard to a control under it that takes it from the wheel.
        EXPECT_NE(list->focusPolicy() & Qt::WheelFocus, Qt::WheelFocus);

        list->setFocus();
        // Towards the user is down the list, so one notch goes from row 0 to row 1.
        turn(list);
        EXPECT_EQ(list->currentIndex(), 1);
    }
}

TEST_F(wheel, LeavesTheDriveListAloneWithoutTheKeyboard)
{
    click(control(main, "Command2"));
    QWidget* save = findwindow("savefrm");
    ASSERT_NE(save, nullptr);
    auto* drives = control<QComboBox>(save, "Drive1");
    ASSERT_NE(drives, nullptr);
    drives->setCurrentIndex(0);
    turn(drives);
    EXPECT_EQ(drives->currentIndex(), 0);
    // Qt::WheelFocus is several bits, 15 in all, and shares some with the other policies.
    // Qt::StrongFocus is 11, so a plain test for a nonzero result would fail a list that takes
    // only Tab and clicks.
    EXPECT_NE(drives->focusPolicy() & Qt::WheelFocus, Qt::WheelFocus);
}

} // namespace
