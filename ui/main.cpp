// Kelmora: the program's entry.
#include <QApplication>

#include "ui/desk.h"
#include "ui/platform.h"

int main(int argc, char* argv[])
{
    if (!displayavailable(argv[0]))
        return 1;
    QApplication app(argc, argv);
    desk windows;
    QObject::connect(&windows, &desk::ended, &app, &QCoreApplication::quit);
    windows.start();
    return app.exec();
}
