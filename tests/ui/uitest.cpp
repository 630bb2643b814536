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

void windowstest::TearDown()
{
    windows.reset();
    settle();
    for (QWidget* window : programwindows())
        ADD_FAILURE() << "window left over: " << window->objectName().toStdString();
}

QWidget* windowstest::startintomain()
{
    windows->start();
    click(control(findwindow("aboutfrm"), "Command1"));
    settle();
    return findwindow("mainfrm");
}

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
