// Kelmora: the program's entry.
#include <QApplication>

#include <cstdio>

#include "ui/desk.h"

namespace {

// Without this, Qt's own error about its platform plugin is all a user sees.
bool displayavailable()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    return qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#else
    return true;
#endif
}

} // namespace

int main(int argc, char* argv[])
{
    if (!displayavailable()) {
        std::fprintf(stderr,
            "Kelmora needs a graphical display and none was found; to run it on a virtual display, use: "
            "xvfb-run %s\n",
            argv[0]);
        return 1;
    }
    QApplication app(argc, argv);
    desk windows;
    QObject::connect(&windows, &desk::ended, &app, &QCoreApplication::quit);
    windows.start();
    return app.exec();
}
