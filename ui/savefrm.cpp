// Kelmora: the Save window, where the batch file is written.
#include "ui/savefrm.h"

#include <QCloseEvent>
#include <QDir>

#include <system_error>

#include "core/batgen.h"
#include "core/batsave.h"
#include "ui/choicehost.h"
#include "ui/windowlayer.h"
#include "ui_savefrm.h"

savefrm::savefrm(choicehost& host)
    : ui(std::make_unique<Ui::savefrm>())
    , host_(host)
{
    ui->setupUi(this);
    ui->Label1->setFont(fixedpitchfont());
    keepsingleline(ui->filenamn);
    ui->File1->setFocus();

    connect(ui->Drive1, &QComboBox::activated, this, &savefrm::Drive1_Change);
    connect(ui->Dir1, &folderlist::pathchanged, this, &savefrm::Dir1_Change);
    connect(ui->Dir1, &folderlist::failed, this, [this](const QString& folder, const QString& reason) {
        showfailure(this, "Kelmora cannot read " + folder, reason);
    });
    connect(ui->File1, &filelist::filechosen, this, &savefrm::File1_Click);
    connect(ui->command1, &QPushButton::clicked, this, &savefrm::command1_Click);
    connect(ui->Command2, &QPushButton::clicked, this, &savefrm::Command2_Click);

    ui->Dir1->setpath(QDir::toNativeSeparators(QDir::currentPath()));
}

savefrm::~savefrm() = default;

void savefrm::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    host_.showagain();
}

void savefrm::Drive1_Change()
{
    ui->Dir1->setpath(ui->Drive1->drivefolder());
    // An unreadable drive leaves the folder list where it was; so does the drive list.
    ui->Drive1->choosedriveof(ui->Dir1->path());
}

void savefrm::Dir1_Change()
{
    ui->File1->setpath(ui->Dir1->path());
}

void savefrm::File1_Click(const QString& name)
{
    ui->filenamn->setText(name);
}

void savefrm::command1_Click()
{
    discard(this);
}

void savefrm::Command2_Click()
{
    const std::string text = kelmora::batgen(host_.choices());
    host_.setbattxt(text);
    try {
        kelmora::batsave(tosystem(ui->Dir1->path()), tosystem(ui->filenamn->text()), text);
    } catch (const std::system_error& error) {
        showfailure(this, "Kelmora could not save the settings", fromsystem(error.what()));
        return;
    }
    discard(this);
}
