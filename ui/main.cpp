// Kelmora: the program's entry.
#include <QApplication>

#include "ui/platform.h"
#include "ui/windowlayer.h"

int main(int argc, char* argv[])
{
    if (!displayavailable(argv[0]))
        return 1;
    QApplication app(argc, argv);
    windowlayer windows;
    QObject::connect(&windows, &windowlayer::ended, &app, &QCoreApplication::quit);
    windows.showabout();
    return app.exec();
}
