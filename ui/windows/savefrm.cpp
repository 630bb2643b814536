// Kelmora: the Save window, where the batch file is written.
#include "ui/windows/savefrm.h"

#include <QDir>
#include <QFileInfo>

#include <limits>
#include <system_error>

#include "core/batdocument.h"
#include "core/batgen.h"
#include "core/batrules.h"
#include "core/batsave.h"
#include "core/fileerror.h"
#include "core/gammatext.h"
#include "ui/controls/fieldguard.h"
#include "ui/layer/fonts.h"
#include "ui/layer/windowops.h"
#include "ui/platform/nativepath.h"
#include "ui/platform/systemtext.h"
#include "ui/windows/choicehost.h"
#include "ui_savefrm.h"

savefrm::savefrm(choicehost& host, const QString& file)
    : ui(std::make_unique<Ui::savefrm>())
    , host_(host)
{
    ui->setupUi(this);
    ui->Label1->setFont(fixedpitchfont());
    // The warning beside Save, heard when Save takes the focus.
    ui->Command2->setAccessibleDescription(ui->Label1->text());
    // A long name is refused by the system with its reason, never cut short here.
    ui->filenamn->setMaxLength(std::numeric_limits<int>::max());
    guardfilename(ui->filenamn);
    ui->File1->setFocus();

    // What one list or a save finds silent, the others do not ask again.
    ui->Dir1->asker().sharesilence(ui->Drive1->asker());
    ui->Dir1->asker().sharesilence(saver_);
    // Only a change of drive: picking the chosen one again keeps the open folder.
    connect(ui->Drive1, &drivelist::drivechanged, this, &savefrm::Drive1_Change);
    connect(ui->Drive1, &drivelist::cannotread, this, [this](const QString& drive, const QString& reason) {
        showfailure(this, "Kelmora cannot read the drive " + drive, reason);
    });
    connect(ui->Dir1, &folderlist::pathchanged, this, &savefrm::Dir1_Change);
    connect(ui->Dir1, &folderlist::cannotopen, this, [this](const QString& folder, const QString& reason) {
        // While no folder is open, the start folder's failure is told, and its stand-ins are tried quietly.
        const bool starting = ui->Dir1->path().isEmpty();
        if (!starting || !startname_.isEmpty())
            showfailure(this, "Kelmora cannot open " + (starting ? startname_ : nativefolder(folder)), reason);
        if (starting) {
            startname_.clear();
            if (!fallbacks_.isEmpty())
                ui->Dir1->setpath(fallbacks_.takeFirst());
            return;
        }
        // A drive picked whose folder cannot be opened leaves both lists where they were.
        ui->Drive1->choosedrive(ui->Dir1->path());
    });
    connect(ui->Dir1, &folderlist::cannotlist, this, [this](const QString& folder, const QString& reason) {
        showfailure(this, "Kelmora cannot list the contents of " + nativefolder(folder), reason);
    });
    connect(ui->File1, &filelist::filechosen, this, &savefrm::File1_Click);
    connect(ui->command1, &QPushButton::clicked, this, &savefrm::command1_Click);
    connect(ui->Command2, &QPushButton::clicked, this, &savefrm::Command2_Click);

    const QFileInfo start(file);
    const QString folder = file.isEmpty() ? workingpath() : start.absolutePath();
    if (!file.isEmpty())
        putexactly(ui->filenamn, start.fileName());
    startname_ = file.isEmpty() ? ("the working folder " + nativefolder(folder)).trimmed() : nativefolder(folder);
    // A start folder that is gone, or does not answer, leaves its drive's root, or else the
    // system's, so that a save never goes to a folder the lists do not show.
    fallbacks_ = {ui->Drive1->holding(folder), QDir::rootPath()};
    ui->Dir1->setpath(folder);
}

savefrm::~savefrm() = default;

void savefrm::Drive1_Change()
{
    ui->Dir1->setpath(ui->Drive1->drivefolder());
}

void savefrm::Dir1_Change()
{
    // Heard on entering the folder list, and when a folder is opened there.
    ui->Dir1->setAccessibleDescription("The batch file is saved in the open folder, " + nativefolder(ui->Dir1->path()));
    ui->File1->shownames(ui->Dir1->files());
    ui->Drive1->choosedrive(ui->Dir1->path());
}

void savefrm::File1_Click(const QString& name)
{
    // As the file is named, so that Save replaces that file or says why it cannot.
    putexactly(ui->filenamn, name);
}

void savefrm::command1_Click()
{
    discard(this);
}

void savefrm::Command2_Click()
{
    // One write at a time: a press while one runs is not heard. Save stays where the focus
    // is, so that the window answers the keyboard as before.
    if (saver_.waiting())
        return;
    const kelmora::tweakset choices = host_.choices();
    // A file the choices came from is shown and written whole; the batch text
    // is shown without the CR LF the file ends in.
    const kelmora::document* file = host_.opened();
    const std::string text = file ? kelmora::batdocument(*file, choices) : kelmora::batgen(choices);
    host_.setbattxt(text);
    if (ui->Dir1->path().isEmpty()) {
        showfailure(this, "Kelmora could not save the settings", "no folder is open in the folder list yet");
        return;
    }
    const QString folder = nativefolder(ui->Dir1->path());
    const QString name = ui->filenamn->text();
    // The system takes paths in its code page; a character the code page
    // cannot hold would become another one and name another file.
    if (!exactcodepage(folder) || !exactcodepage(name)) {
        // The path as typed, joined as the save joins it, in UTF-8, which holds whatever can be typed.
        const std::string typed = kelmora::batpath(folder.toStdString(), name.toStdString());
        showfailure(this, "Kelmora could not save the settings",
            QString::fromStdString(
                kelmora::filemessage(typed, "the name holds a character this system cannot write in a file name")));
        return;
    }
    // The bytes about to be written, checked with the rule the fields keep: no look-alike or
    // conversion of the system's may bring in what the field kept out.
    for (const kelmora::batrule& rule : kelmora::batrules) {
        if (rule.what == kelmora::batrule::gamma && choices.*rule.box && !kelmora::gammaallows(choices.*rule.text)) {
            showfailure(this, "Kelmora could not save the settings",
                "SET " + QString::fromLatin1(rule.name) + "=" + fromcodepage(choices.*rule.text) + ": "
                    + QString::fromLatin1(kelmora::gammarule));
            return;
        }
    }
    const std::string into = tocodepage(folder);
    const std::string named = tocodepage(name);
    const std::string path = kelmora::batpath(into, named);
    // A write that has begun and does not answer may still land: the message cannot say it did not.
    const bool asking = !saver_.silent(ui->Dir1->path());
    saver_.ask(
        ui->Dir1->path(),
        [this, into, named, path, bytes = kelmora::savedbytes(file, choices)]() -> folderasker::answer {
            try {
                kelmora::batwrite(into, named, bytes);
            } catch (const std::system_error& error) {
                return [this, reason = std::string(error.what())] {
                    showfailure(this, "Kelmora could not save the settings", fromcodepage(reason));
                };
            }
            return [this, path] {
                host_.written(fromcodepage(path));
                discard(this);
            };
        },
        [this, path, asking](const QString& reason) {
            const QString told = asking ? reason + "; Kelmora cannot tell whether the file was written" : reason;
            showfailure(this, "Kelmora could not save the settings",
                fromcodepage(kelmora::filemessage(path, tocodepage(told))));
        });
}
