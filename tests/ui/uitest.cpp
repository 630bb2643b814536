// Kelmora tests: the program's windows driven in-process, as a user would.
#include "uitest.h"

#include <QAbstractButton>

QWidgetList programwindows()
{
    QWidgetList found;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->parentWidget())
            found << window;
    }
    return found;
}

QWidget* findwindow(const char* name)
{
    for (QWidget* window : programwindows()) {
        if (window->objectName() == name)
            return window;
    }
    return nullptr;
}

void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void click(QWidget* control)
{
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(control->isVisible()) << control->objectName().toStdString();
    QTest::mouseClick(control, Qt::LeftButton);
}

testing::AssertionResult hascontrols(QWidget* window, std::initializer_list<const char*> names)
{
    if (!window)
        return testing::AssertionFailure() << "no window";
    for (const char* name : names) {
        if (!window->findChild<QWidget*>(name))
            return testing::AssertionFailure() << "no control " << name << " in " << window->objectName().toStdString();
    }
    return testing::AssertionSuccess();
}

void windowtest::TearDown()
{
    settle();
    for (QWidget* window : programwindows()) {
        ADD_FAILURE() << "window left over: " << window->objectName().toStdString();
        delete window;
    }
}

void programtest::TearDown()
{
    windows.reset();
    windowtest::TearDown();
}

QWidget* programtest::startintomain()
{
    windows->showabout();
    click(control(findwindow("aboutfrm"), "Command1"));
    settle();
    return findwindow("mainfrm");
}

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    setupapplication();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
