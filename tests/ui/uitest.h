// Kelmora tests: the program's windows driven in-process, as a user would.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ui/layer/application.h"
#include "ui/layer/windowlayer.h"
#include "ui/windows/navigator.h"

// Every existing top-level window of the program, shown or hidden.
QWidgetList programwindows();

// The one window named `name`, or nullptr when there is none.
QWidget* findwindow(const char* name);

// The main window's focus order from the control that has the focus when it opens, the gamma fields and the
// refresh list hidden; Tab from the last comes back to the first.
inline constexpr std::array<const char*, 22> mainfocus{"redgchk", "greengchk", "bluegchk", "gchk", "refreshchk",
    "bppchk", "spinnchk", "textchk", "clockcmb", "memchk", "pcichk", "helpcmd", "aboutcmd", "Command1", "blurchk",
    "lightchk", "vsyncchk", "Picture1", "Command3", "battxt", "Command2", "Picture2"};

// Runs what the event loop would run next, deferred deletions included.
void settle();

void click(QWidget* control);

// A control looked up by a name that the window does not have.
class nocontrol : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The control named `name` in `window`. A missing one, or a missing window, ends
// the test as failed with the name, rather than giving nullptr to dereference.
template <typename Control = QWidget>
Control* control(QWidget* window, const char* name)
{
    if (!window)
        throw nocontrol(std::string("no window to hold the control ") + name);
    auto* found = window->findChild<Control*>(name);
    if (!found)
        throw nocontrol("no control " + std::string(name) + " in " + window->objectName().toStdString());
    return found;
}

// Fails unless `window` has every control named.
testing::AssertionResult hascontrols(QWidget* window, std::initializer_list<const char*> names);

// On the way out of every window test, no window may be left over.
class windowtest : public testing::Test {
protected:
    void TearDown() override;
};

// One window on its own, with a navigator that only notes what was asked of it.
class fakenavigator : public navigator {
public:
    void showmain() override { asked.push_back("showmain"); }
    void showabout() override { asked.push_back("showabout"); }
    void showhelp() override { asked.push_back("showhelp"); }
    void showsave() override { asked.push_back("showsave"); }
    void endatonce() override { asked.push_back("endatonce"); }

    std::vector<std::string> asked;
};

// The whole program: a fresh window layer per test.
class programtest : public windowtest {
protected:
    void TearDown() override;

    // Starts the program and presses OK on the About window.
    QWidget* startintomain();

    std::unique_ptr<windowlayer> windows = std::make_unique<windowlayer>();
    QSignalSpy ended{windows.get(), &windowlayer::ended};
};
