// Kelmora: the About window, the first window at start and the credits later.
#include "ui/windows/aboutfrm.h"

#include <QPainter>

#include "ui/windows/distributor.h"
#include "ui/windows/navigator.h"
#include "ui/controls/picturebox.h"
#include "ui/layer/windowops.h"
#include "ui_aboutfrm.h"

aboutfrm::aboutfrm(navigator& windows)
    : ui(std::make_unique<Ui::aboutfrm>())
    , navigator_(windows)
    , background_(readpicture(":/about.jpg"))
{
    ui->setupUi(this);
    ui->Label1->setText(distributor::credit);
    ui->Label2->setText(distributor::madewith);
    ui->Label3->setText(distributor::contact);
    // A screen reader reads the labels with the window when it opens.
    setAccessibleDescription(QStringList{ui->Label1->text(), ui->Label2->text(), ui->Label3->text()}.join('\n'));
    ui->Command1->setFocus();
    connect(ui->Command1, &QPushButton::clicked, this, &aboutfrm::command1_Click);
}

aboutfrm::~aboutfrm() = default;

void aboutfrm::paintEvent(QPaintEvent*)
{
    // Painted here rather than through the palette, which the labels share: a
    // black palette would draw their borders black on black.
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.drawImage(0, 0, background_);
}

void aboutfrm::command1_Click()
{
    discard(this);
    navigator_.showmain();
}
