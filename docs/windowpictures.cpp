// Kelmora: pictures of the four windows for the README, taken from the program's own windows.
//
//   windowpictures write FOLDER   draws each window into FOLDER/<window>.png
//   windowpictures check FOLDER   fails, saying which, when a picture there differs from the window
//
// Runs on the offscreen platform at 1x; the windows set their own fonts, so the same build draws the same pixels.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>

#include <cstdio>

#include "ui/windowlayer.h"

namespace {

// The Save window shows its working folder; this one looks the same on every machine.
const QString workfolder = "/tmp/kelmora-pictures/DOS";

void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

QWidget* window(const char* name)
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == name && top->isVisible())
            return top;
    }
    std::fprintf(stderr, "windowpictures: the window %s is not shown\n", name);
    std::exit(1);
}

void press(const char* windowname, const char* button)
{
    auto* found = window(windowname)->findChild<QAbstractButton*>(button);
    if (!found) {
        std::fprintf(stderr, "windowpictures: %s has no %s\n", windowname, button);
        std::exit(1);
    }
    found->click();
    settle();
}

bool makeworkfolder()
{
    QDir dir;
    if (!dir.mkpath(workfolder + "/GAMES") || !dir.mkpath(workfolder + "/GLIDE"))
        return false;
    for (const char* name : {"AUTOEXEC.BAT", "CONFIG.SYS", "voodoo.bat"}) {
        QFile file(workfolder + "/" + name);
        if (!file.exists() && !file.open(QIODevice::WriteOnly))
            return false;
    }
    return QDir::setCurrent(workfolder);
}

class camera {
public:
    camera(bool writing, QString folder)
        : writing_(writing)
        , folder_(std::move(folder))
    {
    }

    void take(const char* name)
    {
        const QImage shown = window(name)->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QString path = folder_ + "/" + name + ".png";
        if (writing_) {
            if (!shown.save(path)) {
                std::fprintf(stderr, "windowpictures: cannot write %s\n", qPrintable(path));
                failed_ = true;
            }
            return;
        }
        if (QImage(path).convertToFormat(QImage::Format_RGB32) != shown) {
            const QString drawn = QString(KELMORA_PICTURES_DRAWN) + "/" + name + ".png";
            shown.save(drawn);
            std::fprintf(stderr, "windowpictures: %s differs from the window as the program draws it now (%s)\n",
                qPrintable(path), qPrintable(drawn));
            failed_ = true;
        }
    }

    bool failed() const { return failed_; }

private:
    bool writing_;
    QString folder_;
    bool failed_ = false;
};

} // namespace

int main(int argc, char* argv[])
{
    const QString mode = argc == 3 ? argv[1] : "";
    if (mode != "write" && mode != "check") {
        std::fprintf(stderr, "usage: %s write|check FOLDER\n", argv[0]);
        return 2;
    }
    const QString folder = QDir(argv[2]).absolutePath();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!makeworkfolder()) {
        std::fprintf(stderr, "windowpictures: cannot make %s\n", qPrintable(workfolder));
        return 1;
    }

    camera pictures(mode == "write", folder);
    windowlayer windows;
    windows.showabout();
    settle();
    pictures.take("aboutfrm");
    press("aboutfrm", "Command1");
    press("mainfrm", "helpcmd");
    pictures.take("helpfrm");
    press("helpfrm", "Command1");
    // A few tweaks, so the main window shows a batch text once saved.
    for (const char* box : {"spinnchk", "memchk", "gchk", "refreshchk"})
        press("mainfrm", box);
    press("mainfrm", "Command2");
    pictures.take("savefrm");
    press("savefrm", "Command2");
    pictures.take("mainfrm");
    windows.endatonce();
    settle();

    if (pictures.failed()) {
        std::fprintf(stderr,
            "If the windows changed on purpose, make the pictures again with\n"
            "  cmake --build %s --target pictures\nand commit docs/*.png.\n",
            KELMORA_BUILD_FOLDER);
        return 1;
    }
    return 0;
}
