// Kelmora: the pictures the windows show.
#include "ui/controls/picturebox.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

QImage readpicture(const QString& path)
{
    // QIcon reads the picture through Qt's reader and also finds the one drawn at twice the size beside it
    // (about@2x.jpg for about.jpg) when a screen draws at more than the ordinary size; it gives the one that
    // fits the screens best, at the picture's own size.
    const QIcon picture(path);
    return picture.pixmap(QImageReader(path).size(), qApp->devicePixelRatio()).toImage();
}

QAccessibleInterface* accessiblepicture(const QString& classname, QObject* object)
{
    if (classname != QLatin1String(picturebox::staticMetaObject.className()))
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Graphic);
}

picturebox::picturebox(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void picturebox::setpicture(const QString& path)
{
    picture_ = readpicture(path);
    resize(picture_.deviceIndependentSize().toSize());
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
