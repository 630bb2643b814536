// Kelmora: the program's entry, which picks the road: the command line's work, or the windows.
#include <QCoreApplication>
#include <QStringList>

#include <memory>
#include <optional>
#include <system_error>

#include "app/commandline.h"
#include "app/console.h"
#include "app/display.h"
#include "app/windowsloader.h"
#include "ui/platform/nativepath.h"
#include "ui/platform/systemtext.h"

namespace {

int startwindows(char* argv[], const request& asked)
{
    windowstart start;
    try {
        startchoices read = readchoices(asked);
        start.choices = read.choices;
        start.document = std::move(read.file);
        start.unshown = std::move(read.unshown);
    } catch (const std::system_error& error) {
        complain(error.what());
        start.readfailure = fromcodepage(error.what());
    }
    if (!asked.file.isEmpty())
        start.file = absolutepath(asked.file);
    if (!displayavailable(argv[0]))
        return 1;
    const windowsentry* windows = loadwindows(argv[0]);
    if (!windows)
        return 1;
    // The toolkit reads no option of its own: the command line is the program's.
    int toolkitargc = 1;
    std::unique_ptr<QCoreApplication> application;
    {
        const displayguard guard;
        application.reset(windows->makeapplication(toolkitargc, argv));
    }
    return windows->run(start);
}

} // namespace

int main(int argc, char* argv[])
{
    QStringList arguments;
    for (int at = 0; at < argc; ++at)
        arguments << fromcodepage(argv[at]);
    const commandline line = parsecommandline(arguments);
    const auto* asked = std::get_if<request>(&line);
    const bool windows = asked && asked->wantswindows();
    // Before any file or socket is opened, which could take a closed stream's number.
    useconsole(windows);
    if (windows)
        return startwindows(argv, *asked);
    // No window system is touched. The help names the program as users type it.
    int toolkitargc = 1;
    char name[] = "kelmora";
    char* named[] = {name, nullptr};
    // Made under the guard, as the windows' application object is, so that the toolkit's start speaks alike.
    std::optional<QCoreApplication> application;
    {
        const displayguard guard;
        application.emplace(toolkitargc, named);
    }
    return runwithoutwindows(line);
}
