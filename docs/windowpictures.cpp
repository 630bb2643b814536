// Kelmora: pictures of the four windows for the README, taken from the program's own windows.
//
//   windowpictures write FOLDER   draws each window into FOLDER/<window>.png
//   windowpictures check FOLDER   fails, saying which and how, when a picture there no longer shows its window
//
// Runs on the offscreen platform at 1x, in a scratch folder of its own that each run makes and removes. Each
// picture carries, as a PNG text, the window's layout: every named control with its kind, place, size and text.
// The check holds the layout exactly and the pixels within a slack that a Qt or font point release stays inside.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegion>
#include <QTemporaryDir>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "ui/layer/application.h"
#include "ui/layer/windowlayer.h"

namespace {

// The PNG text that holds a window's layout.
const QString layoutkey = "Kelmora layout";

// A pixel differs when no pixel at its place or next to it in the other picture comes within a quarter of the
// range in every colour: letters that a new FreeType or Qt draws a pixel aside or shades a little differently
// still match. Up to 0.1% of a window's pixels (a patch of 12 x 12) may differ so; a moved or resized control, or
// a changed text, is caught by the layout instead.
constexpr int colourslack = 64;
constexpr double differingshare = 0.001;

// The Save window's drive and folder lists show this machine's drives and the folders above the scratch folder.
const char* const machinecontrols[] = {"Drive1", "Dir1"};

void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// A window or button the walk through the windows needs and does not find.
class missing : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

QWidget* window(const char* name)
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == name && top->isVisible())
            return top;
    }
    throw missing(std::string("the window ") + name + " is not shown");
}

void press(const char* windowname, const char* button)
{
    auto* found = window(windowname)->findChild<QAbstractButton*>(button);
    if (!found)
        throw missing(std::string(windowname) + " has no " + button);
    found->click();
    settle();
}

// The working folder the Save window opens on, with the files and folders of a DOS drive.
bool makeworkfolder(const QString& scratch)
{
    const QString dos = scratch + "/DOS";
    QDir dir;
    if (!dir.mkpath(dos + "/GAMES") || !dir.mkpath(dos + "/GLIDE"))
        return false;
    for (const char* name : {"AUTOEXEC.BAT", "CONFIG.SYS", "voodoo.bat"}) {
        if (QFile file(dos + "/" + name); !file.open(QIODevice::WriteOnly))
            return false;
    }
    return QDir::setCurrent(dos);
}

QString textof(const QWidget* control)
{
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    if (const auto* frame = qobject_cast<const QGroupBox*>(control))
        return frame->title();
    if (const auto* field = qobject_cast<const QLineEdit*>(control))
        return field->text();
    if (const auto* box = qobject_cast<const QPlainTextEdit*>(control))
        return box->toPlainText();
    return {};
}

// One line for the window's size, then one per named control: name, kind, place and size, and its text.
QString layoutof(const QWidget* shown)
{
    QStringList lines{QString("%1 %2x%3").arg(shown->objectName()).arg(shown->width()).arg(shown->height())};
    for (const QWidget* control : shown->findChildren<QWidget*>()) {
        if (control->objectName().isEmpty() || control->objectName().startsWith("qt_"))
            continue;
        const QRect place = control->geometry();
        lines << QString("%1 %2 %3,%4 %5x%6 \"%7\"")
                     .arg(control->objectName(), control->metaObject()->className())
                     .arg(place.x())
                     .arg(place.y())
                     .arg(place.width())
                     .arg(place.height())
                     .arg(textof(control).replace("\r", "\\r").replace("\n", "\\n"));
    }
    return lines.join('\n');
}

// The first line where two layouts part, for the message.
QString firstdifference(const QString& expected, const QString& found)
{
    const QStringList a = expected.split('\n'), b = found.split('\n');
    for (qsizetype line = 0; line < std::max(a.size(), b.size()); ++line) {
        if (a.value(line) != b.value(line))
            return QString("picture: %1\n  window now: %2").arg(a.value(line, "(nothing)"), b.value(line, "(nothing)"));
    }
    return {};
}

bool near(QRgb p, QRgb q)
{
    return std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))})
        <= colourslack;
}

// Whether the pixel of `a` at `at` has a near one at or next to the same place in `b`, of the same size.
bool matches(const QImage& a, const QImage& b, QPoint at)
{
    const QRgb p = a.pixel(at);
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const QPoint there = at + QPoint(dx, dy);
            if (b.valid(there) && near(p, b.pixel(there)))
                return true;
        }
    }
    return false;
}

// The share of the pixels outside `skipped` that differ, seen from either picture.
double differing(const QImage& a, const QImage& b, const QRegion& skipped)
{
    qsizetype compared = 0, differ = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (skipped.contains(QPoint(x, y)))
                continue;
            ++compared;
            differ += !matches(a, b, {x, y}) || !matches(b, a, {x, y});
        }
    }
    return compared ? double(differ) / double(compared) : 0;
}

class picturecheck {
public:
    picturecheck(bool writing, QString folder)
        : writing_(writing)
        , folder_(std::move(folder))
    {
    }

    void take(const char* name)
    {
        QWidget* shown = window(name);
        QImage drawn = shown->grab().toImage().convertToFormat(QImage::Format_RGB32);
        drawn.setText(layoutkey, layoutof(shown));
        const QString path = folder_ + "/" + name + ".png";
        if (writing_) {
            if (!drawn.save(path)) {
                std::fprintf(stderr, "windowpictures: cannot write %s\n", qPrintable(path));
                failed_ = true;
            }
            return;
        }
        const QImage picture(path);
        const QString why = whydiffers(picture, drawn, shown);
        if (!why.isEmpty()) {
            const QString now = QString(KELMORA_PICTURES_DRAWN) + "/" + name + ".png";
            drawn.save(now);
            std::fprintf(stderr,
                "windowpictures: %s no longer shows the window as the program draws it now (%s):\n%s\n",
                qPrintable(path), qPrintable(now), qPrintable(why));
            failed_ = true;
        }
    }

    bool failed() const { return failed_; }

private:
    static QString whydiffers(const QImage& picture, const QImage& drawn, const QWidget* shown)
    {
        if (picture.isNull())
            return "the picture cannot be read";
        if (picture.text(layoutkey).isEmpty())
            return "the picture holds no layout";
        if (const QString layout = firstdifference(picture.text(layoutkey), drawn.text(layoutkey)); !layout.isEmpty())
            return "the layout differs:\n  " + layout;
        if (picture.size() != drawn.size())
            return "the picture's size differs";
        const QImage pixels = picture.convertToFormat(QImage::Format_RGB32);
        QRegion skipped;
        for (const char* name : machinecontrols) {
            if (const auto* control = shown->findChild<QWidget*>(name))
                skipped += QRect(control->mapTo(shown, QPoint()), control->size());
        }
        if (const double share = differing(pixels, drawn, skipped); share > differingshare)
            return QString("%1% of the pixels differ").arg(share * 100, 0, 'f', 1);
        return {};
    }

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
    setupapplication();
    const QTemporaryDir scratch(QDir::tempPath() + "/kelmora-pictures-XXXXXX");
    if (!scratch.isValid() || !makeworkfolder(scratch.path())) {
        std::fprintf(stderr, "windowpictures: cannot make a working folder in %s\n", qPrintable(QDir::tempPath()));
        return 1;
    }

    picturecheck pictures(mode == "write", folder);
    try {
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
    } catch (const missing& error) {
        std::fprintf(stderr, "windowpictures: %s\n", error.what());
        return 1;
    }
    // Out of the scratch folder, which goes when the program ends.
    QDir::setCurrent(QDir::tempPath());

    if (pictures.failed()) {
        std::fprintf(stderr,
            "If the windows changed on purpose, make the pictures again with\n"
            "  cmake --build %s --target pictures\nand commit docs/*.png.\n",
            KELMORA_BUILD_FOLDER);
        return 1;
    }
    return 0;
}
