// Kelmora: the display check on Linux and the other Unix desktops, where the windows go to
// an X11 or Wayland display server that the environment names and that may be out of
// reach.
#include "app/display.h"

#include <QRegularExpression>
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

// The platform plugin the toolkit was asked for and does not have, in its own words (`said`); empty
// when it has it.
QString missingplugin(const QString& message, QString& said)
{
    static const QRegularExpression notfound(R"re(Could not find the Qt platform plugin "([^"]*)")re");
    const QStringList lines = QStringList(held) << message;
    for (const QString& line : lines) {
        if (const QRegularExpressionMatch found = notfound.match(line); found.hasMatch()) {
            said = line.section('\n', 0, 0);
            return found.captured(1);
        }
    }
    return {};
}

// Where Debian keeps a platform plugin: the Wayland ones in a package of their own, the others Qt
// ships beside its windowing library; empty for a name Qt has no plugin of.
QByteArray packageof(const QString& plugin)
{
    static const QStringList withgui{
        "xcb", "offscreen", "minimal", "minimalegl", "eglfs", "linuxfb", "vnc", "vkkhrdisplay"};
    if (plugin.startsWith("wayland"))
        return "qt6-wayland";
    return withgui.contains(plugin) ? "libqt6gui6" : "";
}

// Qt's notice that it took the locale's text as UTF-8, which it tells in these words.
bool localenotice(const QString& message)
{
    return message.startsWith("Detected locale \"") && message.contains("Qt depends on a UTF-8 locale");
}

void holdmessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (localenotice(message))
        return;
    // The toolkit's only fatal errors while it starts are that it lacks the platform plugin asked
    // for, or that no display would take its windows; it would abort with a core dump and advise
    // reinstalling.
    if (type == QtFatalMsg) {
        QString said;
        if (const QString plugin = missingplugin(message, said); !plugin.isEmpty()) {
            const QByteArray package = packageof(plugin);
            const QByteArray where = package.isEmpty()
                ? QByteArray()
                : "; on Debian it comes with the package " + package + " (apt install " + package + ")";
            std::fprintf(stderr, "Kelmora cannot open its windows: Qt's platform plugin \"%s\" is not installed%s.\n",
                qPrintable(plugin), where.constData());
            std::fprintf(stderr, "Qt: %s\n", qPrintable(said));
            if (const qsizetype at = message.indexOf("Available platform plugins are:"); at >= 0)
                std::fprintf(stderr, "Qt: %s\n", qPrintable(message.mid(at).section('\n', 0, 0)));
        } else {
            std::fprintf(
                stderr, "Kelmora cannot open its windows: %s cannot be reached.\n", nameddisplay().constData());
        }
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
