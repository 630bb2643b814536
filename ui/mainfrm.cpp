// Kelmora: the main window, which holds the live tweak choices.
#include "ui/mainfrm.h"

#include <QIcon>

#include "core/optiontables.h"
#include "ui/distributor.h"
#include "ui/fieldguard.h"
#include "ui/fonts.h"
#include "ui/navigator.h"
#include "ui/systemtext.h"
#include "ui/windowlayer.h"
#include "ui_mainfrm.h"

namespace {

// Only a checked box counts; the dimmed third state is off.
bool ison(const QCheckBox* box)
{
    return box->checkState() == Qt::Checked;
}

template <std::size_t N>
void fill(QComboBox* list, const std::array<kelmora::option, N>& table)
{
    for (const kelmora::option& row : table)
        list->addItem(fromcodepage(row.text));
}

} // namespace

mainfrm::mainfrm(navigator& windows)
    : ui(std::make_unique<Ui::mainfrm>())
    , windows_(windows)
{
    ui->setupUi(this);
    setWindowTitle(distributor::caption);
    setWindowIcon(QIcon(":/kelmora.png"));
    ui->battxt->setFont(fixedpitchfont());
    for (QLineEdit* field : {ui->gtxt, ui->redgtxt, ui->greengtxt, ui->bluegtxt})
        guardgamma(field);
    ui->redgchk->setFocus();

    // A box's field follows its state whoever changes it, the user or Clear.
    connect(ui->gchk, &QCheckBox::stateChanged, this, &mainfrm::gchk_Click);
    connect(ui->redgchk, &QCheckBox::stateChanged, this, &mainfrm::redgchk_Click);
    connect(ui->greengchk, &QCheckBox::stateChanged, this, &mainfrm::greengchk_Click);
    connect(ui->bluegchk, &QCheckBox::stateChanged, this, &mainfrm::bluegchk_Click);
    connect(ui->refreshchk, &QCheckBox::stateChanged, this, &mainfrm::refreshchk_Click);
    connect(ui->Command2, &QPushButton::clicked, this, &mainfrm::Command2_Click);
    connect(ui->Command3, &QPushButton::clicked, this, &mainfrm::Command3_Click);
    connect(ui->Command1, &QPushButton::clicked, this, &mainfrm::command1_Click);
    connect(ui->aboutcmd, &QPushButton::clicked, this, &mainfrm::aboutcmd_Click);
    connect(ui->helpcmd, &QPushButton::clicked, this, &mainfrm::helpcmd_Click);
    Form_Load();
}

mainfrm::~mainfrm() = default;

kelmora::tweakset mainfrm::choices() const
{
    kelmora::tweakset t;
    t.spinnchk = ison(ui->spinnchk);
    t.textchk = ison(ui->textchk);
    t.memchk = ison(ui->memchk);
    t.pcichk = ison(ui->pcichk);
    t.blurchk = ison(ui->blurchk);
    t.lightchk = ison(ui->lightchk);
    t.vsyncchk = ison(ui->vsyncchk);
    t.clockcmb = ui->clockcmb->currentIndex();
    t.gchk = ison(ui->gchk);
    t.gtxt = tocodepage(ui->gtxt->text());
    t.redgchk = ison(ui->redgchk);
    t.redgtxt = tocodepage(ui->redgtxt->text());
    t.greengchk = ison(ui->greengchk);
    t.greengtxt = tocodepage(ui->greengtxt->text());
    t.bluegchk = ison(ui->bluegchk);
    t.bluegtxt = tocodepage(ui->bluegtxt->text());
    t.refreshchk = ison(ui->refreshchk);
    t.refreshcmb = ui->refreshcmb->currentIndex();
    t.bppchk = ison(ui->bppchk);
    return t;
}

void mainfrm::setbattxt(const std::string& text)
{
    ui->battxt->setPlainText(fromcodepage(text));
}

void mainfrm::showagain()
{
    bringforward(this);
}

const QObject* mainfrm::owner() const
{
    return this;
}

void mainfrm::Form_Load()
{
    fill(ui->refreshcmb, kelmora::refreshtab);
    fill(ui->clockcmb, kelmora::clocktab);
    ui->clockcmb->setCurrentIndex(0);
    ui->refreshcmb->setCurrentIndex(0);
    for (QLineEdit* field : {ui->gtxt, ui->redgtxt, ui->greengtxt, ui->bluegtxt})
        field->hide();
    ui->refreshcmb->hide();
}

void mainfrm::gchk_Click()
{
    ui->gtxt->setVisible(ison(ui->gchk));
}

void mainfrm::redgchk_Click()
{
    ui->redgtxt->setVisible(ison(ui->redgchk));
}

void mainfrm::greengchk_Click()
{
    ui->greengtxt->setVisible(ison(ui->greengchk));
}

void mainfrm::bluegchk_Click()
{
    ui->bluegtxt->setVisible(ison(ui->bluegchk));
}

void mainfrm::refreshchk_Click()
{
    ui->refreshcmb->setVisible(ison(ui->refreshchk));
}

void mainfrm::Command2_Click()
{
    windows_.showsave(*this);
    hide();
}

void mainfrm::Command3_Click()
{
    for (QCheckBox* box : {ui->spinnchk, ui->textchk, ui->memchk, ui->pcichk, ui->blurchk, ui->lightchk, ui->vsyncchk})
        box->setChecked(false);
    ui->clockcmb->setCurrentIndex(0);
    for (QCheckBox* box : {ui->gchk, ui->redgchk, ui->greengchk, ui->bluegchk, ui->refreshchk})
        box->setChecked(false);
    ui->refreshcmb->setCurrentIndex(0);
    ui->bppchk->setChecked(false);
    ui->battxt->clear();
}

void mainfrm::command1_Click()
{
    windows_.endatonce();
}

void mainfrm::aboutcmd_Click()
{
    windows_.showabout();
}

void mainfrm::helpcmd_Click()
{
    windows_.showhelp();
}
