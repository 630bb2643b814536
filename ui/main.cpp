// Kelmora: the program's entry.
#include <QApplication>

#include "ui/platform.h"
#include "ui/projectinfo.h"
#include "ui/windowlayer.h"

int main(int argc, char* argv[])
{
    if (!displayavailable(argv[0]))
        return 1;
    QApplication app(argc, argv);
    // Lets a Wayland desktop match the windows to the menu entry and its icon.
    QGuiApplication::setDesktopFileName(KELMORA_ID);
    windowlayer windows;
    QObject::connect(&windows, &windowlayer::ended, &app, &QCoreApplication::quit);
    windows.showabout();
    return app.exec();
}
