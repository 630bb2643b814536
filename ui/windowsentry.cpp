// Kelmora: the one door into the windows.
#include "ui/windowsentry.h"

#include <QApplication>

#include "ui/layer/application.h"
#include "ui/layer/failuremessage.h"
#include "ui/layer/windowlayer.h"

namespace {

QCoreApplication* makeapplication(int& argc, char** argv)
{
    auto* application = new QApplication(argc, argv);
    setupapplication();
    return application;
}

int run(const windowstart& start)
{
    // Started from a file manager, the user sees no standard error.
    if (!start.readfailure.isEmpty()) {
        failuremessage message("Kelmora cannot open the batch file", start.readfailure, nullptr);
        message.exec();
        return 1;
    }
    windowlayer windows;
    QObject::connect(&windows, &windowlayer::ended, qApp, &QCoreApplication::quit);
    windows.startfrom(start.choices, start.file, start.document, start.unshown);
    windows.showabout();
    return QCoreApplication::exec();
}

const windowsentry entry{makeapplication, run};

} // namespace

const windowsentry* kelmora_windows()
{
    return &entry;
}
