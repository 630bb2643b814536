// Kelmora: the main window, which holds the live tweak choices.
#include "ui/windows/mainfrm.h"

#include <QDir>
#include <QIcon>

#include <span>
#include <utility>
#include <variant>

#include "core/fileerror.h"
#include "core/optiontables.h"
#include "ui/controls/fieldguard.h"
#include "ui/layer/fonts.h"
#include "ui/layer/linesmessage.h"
#include "ui/platform/systemtext.h"
#include "ui/windows/distributor.h"
#include "ui/windows/navigator.h"
#include "ui_mainfrm.h"

namespace {

using kelmora::tweakset;

// Only a checked box counts; the dimmed third state is off.
bool ison(const QCheckBox* box)
{
    return box->checkState() == Qt::Checked;
}

void fill(QComboBox* list, std::span<const kelmora::option> table)
{
    for (const kelmora::option& row : table)
        list->addItem(QString::fromLatin1(row.text));
}

template <typename... Visitor>
struct overloaded : Visitor... {
    using Visitor::operator()...;
};
template <typename... Visitor>
overloaded(Visitor...) -> overloaded<Visitor...>;

} // namespace

// A box, with the control shown exactly while it is checked, if it has one.
struct mainfrm::boxrow {
    bool tweakset::*member;
    QCheckBox* box;
    QWidget* follower;
};
struct mainfrm::listrow {
    int tweakset::*member;
    QComboBox* list;
};
struct mainfrm::fieldrow {
    std::string tweakset::*member;
    QLineEdit* field;
};

// One row per member, in member order, which is also the order Clear sets the controls in.
auto mainfrm::bindings() const
{
    return std::to_array<binding>({
        boxrow{&tweakset::spinnchk, ui->spinnchk, nullptr},
        boxrow{&tweakset::textchk, ui->textchk, nullptr},
        boxrow{&tweakset::memchk, ui->memchk, nullptr},
        boxrow{&tweakset::pcichk, ui->pcichk, nullptr},
        boxrow{&tweakset::blurchk, ui->blurchk, nullptr},
        boxrow{&tweakset::lightchk, ui->lightchk, nullptr},
        boxrow{&tweakset::vsyncchk, ui->vsyncchk, nullptr},
        listrow{&tweakset::clockcmb, ui->clockcmb},
        boxrow{&tweakset::gchk, ui->gchk, ui->gtxt},
        fieldrow{&tweakset::gtxt, ui->gtxt},
        boxrow{&tweakset::redgchk, ui->redgchk, ui->redgtxt},
        fieldrow{&tweakset::redgtxt, ui->redgtxt},
        boxrow{&tweakset::greengchk, ui->greengchk, ui->greengtxt},
        fieldrow{&tweakset::greengtxt, ui->greengtxt},
        boxrow{&tweakset::bluegchk, ui->bluegchk, ui->bluegtxt},
        fieldrow{&tweakset::bluegtxt, ui->bluegtxt},
        boxrow{&tweakset::refreshchk, ui->refreshchk, ui->refreshcmb},
        listrow{&tweakset::refreshcmb, ui->refreshcmb},
        boxrow{&tweakset::bppchk, ui->bppchk, nullptr},
    });
}

mainfrm::mainfrm(navigator& windows)
    : ui(std::make_unique<Ui::mainfrm>())
    , navigator_(windows)
{
    ui->setupUi(this);
    setWindowTitle(distributor::caption);
    setWindowIcon(QIcon(":/kelmora.png"));
    ui->Picture1->setpicture(":/3dfx-mark.jpg");
    ui->Picture2->setpicture(":/logo-small.jpg");
    ui->battxt->setFont(fixedpitchfont());
    for (const binding& row : bindings()) {
        if (const auto* r = std::get_if<fieldrow>(&row))
            guardgamma(r->field);
    }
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
    tweakset choices;
    for (const binding& row : bindings()) {
        std::visit(overloaded{
                       [&](const boxrow& r) { choices.*r.member = ison(r.box); },
                       [&](const listrow& r) { choices.*r.member = r.list->currentIndex(); },
                       [&](const fieldrow& r) { choices.*r.member = tocodepage(r.field->text()); },
                   },
            row);
    }
    return choices;
}

void mainfrm::setchoices(const kelmora::tweakset& choices)
{
    for (const binding& row : bindings()) {
        std::visit(overloaded{
                       [&](const boxrow& r) {
                           r.box->setChecked(choices.*r.member);
                           // No change of state, no click: the follower is set here too.
                           follow(r.box);
                       },
                       [&](const listrow& r) { r.list->setCurrentIndex(choices.*r.member); },
                       [&](const fieldrow& r) {
                           // A field that already gives this value keeps its text: setting it again would
                           // move the cursor and drop the undo history.
                           if (tocodepage(r.field->text()) != choices.*r.member)
                               r.field->setText(fromcodepage(choices.*r.member));
                       },
                   },
            row);
    }
}

void mainfrm::follow(const QCheckBox* box)
{
    for (const binding& row : bindings()) {
        const auto* r = std::get_if<boxrow>(&row);
        if (r && r->box == box && r->follower)
            r->follower->setVisible(ison(box));
    }
}

const kelmora::document* mainfrm::opened() const
{
    return file_ ? &*file_ : nullptr;
}

void mainfrm::setbattxt(const std::string& text)
{
    ui->battxt->setPlainText(fromcodepage(text));
    ui->battxt->setAccessibleDescription({});
}

void mainfrm::openfile(const QString& path, const kelmora::document& file, std::vector<kelmora::unshownline> unshown)
{
    path_ = path;
    file_ = file;
    unshown_ = std::move(unshown);
}

void mainfrm::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    // After the first paint, so that even a long message holds the window back in nothing.
    if (!unshown_.empty())
        QMetaObject::invokeMethod(this, &mainfrm::tellunshown, Qt::QueuedConnection);
}

void mainfrm::tellunshown()
{
    if (unshown_.empty())
        return;
    QStringList lines;
    for (const kelmora::unshownline& line : std::exchange(unshown_, {}))
        lines << QString("line %1: %2: %3")
                     .arg(line.number)
                     .arg(fromcodepage(kelmora::spelt(line.text)), fromcodepage(kelmora::instead(line)));
    showlines(this, "Kelmora cannot show every line of its own in " + QDir::toNativeSeparators(path_),
        "These SET lines set a value the windows cannot show. A save writes the choices shown in their place, "
        "as each line says, and keeps every other line of the file:",
        lines);
}

void mainfrm::written(const QString& file)
{
    const QString news = "The batch file was written to " + file;
    ui->battxt->setAccessibleDescription(news);
    // Heard with the window's caption when it comes back; once, not each time it comes forward again.
    setAccessibleDescription(news);
}

void mainfrm::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        setAccessibleDescription({});
    QWidget::changeEvent(event);
}

void mainfrm::Form_Load()
{
    fill(ui->refreshcmb, kelmora::refreshtab);
    fill(ui->clockcmb, kelmora::clocktab);
    setchoices(kelmora::startstate());
}

void mainfrm::gchk_Click()
{
    follow(ui->gchk);
}

void mainfrm::redgchk_Click()
{
    follow(ui->redgchk);
}

void mainfrm::greengchk_Click()
{
    follow(ui->greengchk);
}

void mainfrm::bluegchk_Click()
{
    follow(ui->bluegchk);
}

void mainfrm::refreshchk_Click()
{
    follow(ui->refreshchk);
}

void mainfrm::Command2_Click()
{
    navigator_.showsave();
    hide();
}

void mainfrm::Command3_Click()
{
    setchoices(kelmora::cleared(choices()));
    ui->battxt->clear();
    ui->battxt->setAccessibleDescription({});
}

void mainfrm::command1_Click()
{
    navigator_.endatonce();
}

void mainfrm::aboutcmd_Click()
{
    navigator_.showabout();
}

void mainfrm::helpcmd_Click()
{
    navigator_.showhelp();
}
