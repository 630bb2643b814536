// Kelmora: the display check on Linux and the other Unix desktops, where the windows go to
// an X11 or Wayland display server that the environment names and that may be out of
// reach.
#include "app/display.h"

#include <QStringList>

#include <cstdio>
#include <cstdlib>

bool displayavailable(const char* program)
{
    // Without this, Qt's own error about its platform plugin is all a user sees.
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return true;
    std::fprintf(stderr,
        "Kelmora needs a graphical display and none was found; to run it on a virtual display, use: "
        "xvfb-run %s\n",
        program);
    return false;
}

namespace {

// The toolkit's messages while the guard lives, formatted as it would print them.
QStringList held;

// The display the environment names, as the user would look for it.
QByteArray nameddisplay()
{
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        return "the display " + qgetenv("DISPLAY") + " named by DISPLAY";
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return "the Wayland display " + qgetenv("WAYLAND_DISPLAY") + " named by WAYLAND_DISPLAY";
    return "the display of the platform " + qgetenv("QT_QPA_PLATFORM") + " named by QT_QPA_PLATFORM";
}

void holdmessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // The toolkit's only fatal error while it starts is that no display would
    // take its windows; it would abort with a core dump and advise reinstalling.
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "Kelmora cannot open its windows: %s cannot be reached.\n", nameddisplay().constData());
        std::fflush(stderr);
        std::_Exit(1);
    }
    held << qFormatLogMessage(type, context, message);
}

} // namespace

displayguard::displayguard()
{
    qInstallMessageHandler(holdmessage);
}

displayguard::~displayguard()
{
    qInstallMessageHandler(nullptr);
    for (const QString& message : std::as_const(held))
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    held.clear();
}
