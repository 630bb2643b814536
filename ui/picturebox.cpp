// Kelmora: the pictures the windows show.
#include "ui/picturebox.h"

#include <QFile>
#include <QImageReader>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include <algorithm>
#include <cstring>

#include "core/jpegpicture.h"

namespace {

QImage imageof(const kelmora::picture& decoded)
{
    const auto format = decoded.grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32;
    QImage image(decoded.width, decoded.height, format);
    for (int y = 0; y < decoded.height; ++y) {
        const std::uint32_t* pixels = &decoded.pixels[std::size_t(y) * decoded.width];
        uchar* line = image.scanLine(y);
        if (decoded.grey)
            std::transform(pixels, pixels + decoded.width, line, [](std::uint32_t pixel) { return uchar(pixel); });
        else
            std::memcpy(line, pixels, decoded.width * sizeof *pixels);
    }
    return image;
}

} // namespace

// The program's own decoder takes the pictures it ships, so that libjpeg's code
// is never paged in for them; Qt's reader takes whatever it declines.
QImage readpicture(const QString& path)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        const auto decoded
            = kelmora::decodejpeg({reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())});
        if (decoded)
            return imageof(*decoded);
    }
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
