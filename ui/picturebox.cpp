// Kelmora: the pictures the windows show.
#include "ui/picturebox.h"

#include <QImageReader>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

QImage readpicture(const QString& path)
{
    return QImageReader(path).read();
}

picturebox::picturebox(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void picturebox::setpicture(const QString& path)
{
    picture_ = readpicture(path);
    resize(picture_.size());
    update();
}

void picturebox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    painter.drawImage(0, 0, picture_);
    if (!hasFocus())
        return;
    QStyleOptionFocusRect frame;
    frame.initFrom(this);
    frame.backgroundColor = palette().color(backgroundRole());
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, frame);
}
