// Kelmora: the rules between the program's windows.
#include "uitest.h"

#include <QPushButton>

namespace {

// Counts the times a window is shown.
class showcounter : public QObject {
public:
    explicit showcounter(QWidget* window) { window->installEventFilter(this); }
    int shown = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        shown += event->type() == QEvent::Show;
        return false;
    }
};

// How the Save window can go.
struct leavecase {
    const char* name;
    void (*leave)(QWidget* save);
    Qt::WindowStates mainstate; // the main window's state when Save Settings is pressed
    QPoint mainplace; // and its place in the normal state

    friend void PrintTo(const leavecase& c, std::ostream* out) { *out << c.name; }
};

class savegone : public programtest, public testing::WithParamInterface<leavecase> {};

TEST_P(savegone, BringsTheMainWindowBackWhereItWasAsItWas)
{
    QWidget* main = startintomain();
    ASSERT_TRUE(hascontrols(main, {"Command2"}));
    main->move(GetParam().mainplace);
    settle();
    const QRect place = main->geometry();
    main->setWindowState(GetParam().mainstate);
    settle();
    const Qt::WindowStates state = main->windowState();

    click(control(main, "Command2"));
    QWidget* save = findwindow("savefrm");
    ASSERT_TRUE(hascontrols(save, {"command1", "Command2"}));
    EXPECT_FALSE(main->isVisible());
    GetParam().leave(save);
    settle();

    EXPECT_EQ(findwindow("savefrm"), nullptr);
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(main->windowState(), state);
    // Where a maximized window stands and how large it is are the window system's (Qt releases place one
    // differently); taken out of that state, it stands where it stood.
    main->showNormal();
    settle();
    EXPECT_EQ(main->geometry(), place);
    EXPECT_EQ(ended.count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Ways, savegone,
    testing::Values(
        leavecase{"Cancel", [](QWidget* save) { click(save->findChild<QPushButton*>("command1")); }, {}, {137, 91}},
        leavecase{"FrameClose", [](QWidget* save) { save->close(); }, {}, {137, 91}},
        leavecase{"CancelWhileMaximized", [](QWidget* save) { click(save->findChild<QPushButton*>("command1")); },
            Qt::WindowMaximized, {137, 91}},
        // Where a window without a frame stands, as on a display with no window manager.
        leavecase{"CancelAtTheTopOfTheScreen", [](QWidget* save) { click(save->findChild<QPushButton*>("command1")); },
            {}, {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(programtest, MainWindowGoneTakesTheSaveWindowWithIt)
{
    QWidget* main = startintomain();
    ASSERT_NE(main, nullptr);
    click(control(main, "Command2"));
    ASSERT_NE(findwindow("savefrm"), nullptr);
    main->close();
    settle();
    EXPECT_TRUE(programwindows().isEmpty());
    EXPECT_EQ(ended.count(), 1);
}

// Nothing comes back on screen while the program is ending at once.
TEST_F(programtest, EndingAtOnceWithTheSaveWindowOpenShowsNothingAgain)
{
    QWidget* main = startintomain();
    ASSERT_NE(main, nullptr);
    click(control(main, "Command2"));
    ASSERT_NE(findwindow("savefrm"), nullptr);
    showcounter counter(main);
    windows->endatonce();
    // Whichever goes first: here the Save window, while the main window still exists.
    delete findwindow("savefrm");
    settle();
    EXPECT_EQ(counter.shown, 0);
    EXPECT_TRUE(programwindows().isEmpty());
    EXPECT_EQ(ended.count(), 1);
}

} // namespace
