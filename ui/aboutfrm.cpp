// Kelmora: the About window, the first window at start and the credits later.
#include "ui/aboutfrm.h"

#include <QApplication>
#include <QPainter>

#include "ui/distributor.h"
#include "ui/navigator.h"
#include "ui/picturebox.h"
#include "ui/windowlayer.h"
#include "ui_aboutfrm.h"

aboutfrm::aboutfrm(navigator& windows)
    : ui(std::make_unique<Ui::aboutfrm>())
    , navigator_(windows)
    , background_(readpicture(":/about.jpg"))
{
    ui->setupUi(this);
    // The labels keep the ordinary label colours over the black window.
    const QPalette ordinary = QApplication::palette();
    for (QLabel* label : {ui->Label1, ui->Label2, ui->Label3}) {
        QPalette colours = label->palette();
        colours.setColor(QPalette::Window, ordinary.color(QPalette::Window));
        colours.setColor(QPalette::WindowText, ordinary.color(QPalette::WindowText));
        label->setPalette(colours);
    }
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
    ui->Label1->setText(distributor::credit);
    ui->Label2->setText(distributor::madewith);
    ui->Label3->setText(distributor::contact);
    ui->Command1->setFocus();
    connect(ui->Command1, &QPushButton::clicked, this, &aboutfrm::command1_Click);
}

aboutfrm::~aboutfrm() = default;

void aboutfrm::paintEvent(QPaintEvent*)
{
    QPainter(this).drawImage(0, 0, background_);
}

void aboutfrm::command1_Click()
{
    discard(this);
    navigator_.showmain();
}
