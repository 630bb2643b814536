// Kelmora: the program's entry.
#include <QApplication>
#include <QStringList>

#include <memory>

#include "app/commandline.h"
#include "app/display.h"
#include "ui/layer/failuremessage.h"
#include "projectinfo.h"
#include "app/console.h"
#include "ui/layer/windowlayer.h"

int main(int argc, char* argv[])
{
    QStringList arguments;
    for (int at = 0; at < argc; ++at)
        arguments << QString::fromLocal8Bit(argv[at]);
    commandline line(arguments);
    // The toolkit reads no option of its own: the command line is the program's.
    int toolkitargc = 1;
    if (!line.wantswindows()) {
        // Only a run without windows takes the prompt's console on Windows: the
        // windows would end with a console they were attached to when it closes.
        usestandardstreams();
        // No window system is touched. The help names the program as users type it.
        char name[] = "kelmora";
        char* named[] = {name, nullptr};
        const QCoreApplication app(toolkitargc, named);
        return line.run();
    }
    const bool read = line.readchoices();
    if (!displayavailable(argv[0]))
        return 1;
    std::unique_ptr<QApplication> app;
    {
        const displayguard guard;
        app = std::make_unique<QApplication>(toolkitargc, argv);
    }
    // Started from a file manager, the user sees no standard error.
    if (!read) {
        failuremessage message("Kelmora cannot open the batch file", line.readfailure(), nullptr);
        message.exec();
        return 1;
    }
    // Lets a Wayland desktop match the windows to the menu entry and its icon.
    QGuiApplication::setDesktopFileName(KELMORA_ID);
    windowlayer windows;
    QObject::connect(&windows, &windowlayer::ended, app.get(), &QCoreApplication::quit);
    windows.startfrom(line.choices(), line.file(), line.unkept());
    windows.showabout();
    return app->exec();
}
