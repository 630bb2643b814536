// Kelmora tests: the program's windows driven in-process, as a user would.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <memory>

#include "ui/desk.h"

// Every existing top-level window of the program, shown or hidden.
QWidgetList programwindows();

// The one window named `name`, or nullptr when there is none.
QWidget* findwindow(const char* name);

// Runs what the event loop would run next, deferred deletions included.
void settle();

void click(QWidget* control);

template <typename Control = QWidget>
Control* control(QWidget* window, const char* name)
{
    auto* found = window ? window->findChild<Control*>(name) : nullptr;
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// A fresh set of windows per test; on the way out, no window may be left over.
class windowstest : public testing::Test {
protected:
    void TearDown() override;

    // Starts the program and presses OK on the About window.
    QWidget* startintomain();

    std::unique_ptr<desk> windows = std::make_unique<desk>();
    QSignalSpy ended{windows.get(), &desk::ended};
};
