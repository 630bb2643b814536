// Kelmora: the Help window, hints and how to reach the distributor.
#include "ui/windows/helpfrm.h"

#include "ui/windows/distributor.h"
#include "ui/layer/windowops.h"
#include "ui_helpfrm.h"

helpfrm::helpfrm()
    : ui(std::make_unique<Ui::helpfrm>())
{
    ui->setupUi(this);
    ui->Frame3->setTitle(distributor::contactheading);
    ui->Label7->setText(QString("Check out our honepage at: ") + distributor::homepage);
    ui->Label8->setText(QString("Or send us an email at: ") + distributor::contact);
    // A screen reader reads the hints and the contact panel with the window when it opens.
    setAccessibleDescription(
        QStringList{ui->Frame1->title(), ui->Label4->text(), ui->Label1->text(), ui->Label2->text(), ui->Label3->text(),
            ui->Frame3->title(), ui->Label7->text(), ui->Label5->text(), ui->Label8->text()}
            .join('\n'));
    ui->Command1->setFocus();
    connect(ui->Command1, &QPushButton::clicked, this, &helpfrm::command1_Click);
}

helpfrm::~helpfrm() = default;

void helpfrm::command1_Click()
{
    discard(this);
}
