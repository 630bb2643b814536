// Kelmora: the pictures the windows show.
#include "ui/picturebox.h"

#include <QFile>
#include <QImageReader>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include <algorithm>

#include "core/jpegpicture.h"

namespace {

// A colour picture keeps the decoder's pixels, with no copy; a grey one is made
// one byte a pixel, as Qt's reader makes it.
QImage imageof(kelmora::picture decoded)
{
    if (!decoded.grey) {
        auto* pixels = new std::vector<std::uint32_t>(std::move(decoded.pixels));
        return QImage(
            reinterpret_cast<uchar*>(pixels->data()), decoded.width, decoded.height, decoded.width * 4,
            QImage::Format_RGB32, [](void* kept) { delete static_cast<std::vector<std::uint32_t>*>(kept); }, pixels);
    }
    QImage image(decoded.width, decoded.height, QImage::Format_Grayscale8);
    for (int y = 0; y < decoded.height; ++y) {
        const auto row = decoded.pixels.begin() + std::ptrdiff_t(y) * decoded.width;
        std::transform(row, row + decoded.width, image.scanLine(y), [](std::uint32_t pixel) { return uchar(pixel); });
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
        const auto decoded = kelmora::decodejpeg(
            {reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())});
        if (decoded)
            return imageof(std::move(*decoded));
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
