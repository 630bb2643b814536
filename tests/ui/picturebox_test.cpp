// Kelmora: the windows' pictures as the program's own decoder reads them, against Qt's reader.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>

#include <functional>
#include <span>
#include <vector>

#include "core/jpegpicture.h"
#include "jpegsamples.h"
#include "ui/picturebox.h"

namespace {

// Ramps of all three colours under saturated boxes and a line with hard edges,
// the places where halved colour and the inverse DCT go wrong first.
QImage drawing(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y,
                qRgb(255 * x / std::max(width - 1, 1), 255 * y / std::max(height - 1, 1),
                    255 * (x + y) / std::max(width + height - 2, 1)));
    QPainter painter(&image);
    painter.fillRect(width / 4, height / 4, width / 3 + 1, height / 3 + 1, Qt::red);
    painter.fillRect(width / 2, height / 2, width / 3 + 1, height / 4 + 1, Qt::cyan);
    painter.setPen(QPen(Qt::yellow, 3));
    painter.drawLine(0, height - 1, width - 1, 0);
    return image;
}

struct writing {
    int quality = 92;
    bool grey = false;
    bool optimized = false;
    bool progressive = false;
};

// The drawing as Qt writes it: colour halved both ways, as is Qt's default.
QByteArray written(int width, int height, writing how)
{
    QImage image = drawing(width, height);
    if (how.grey)
        image.convertTo(QImage::Format_Grayscale8);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(how.quality);
    writer.setOptimizedWrite(how.optimized);
    writer.setProgressiveScanWrite(how.progressive);
    EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
    return bytes;
}

QByteArray resource(const char* path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
    return file.readAll();
}

struct picturecase {
    std::string name;
    std::function<QByteArray()> file;
    bool decodes; // by the program's decoder; else readpicture falls back to Qt's

    friend void PrintTo(const picturecase& c, std::ostream* out) { *out << c.name; }
};

std::vector<picturecase> picturecases()
{
    std::vector<picturecase> cases{
        {"AboutPicture", [] { return resource(":/about.jpg"); }, true},
        {"SmallLogo", [] { return resource(":/logo-small.jpg"); }, true},
        {"GreyMark", [] { return resource(":/3dfx-mark.jpg"); }, true},
        {"OnePixel", [] { return written(1, 1, {}); }, true},
        {"TwoByThree", [] { return written(2, 3, {}); }, true},
        {"Colour7x9Quality50", [] { return written(7, 9, {.quality = 50}); }, true},
        {"Colour17x33Quality92", [] { return written(17, 33, {}); }, true},
        {"Colour400x300Quality100", [] { return written(400, 300, {.quality = 100}); }, true},
        {"Colour400x300Optimized", [] { return written(400, 300, {.optimized = true}); }, true},
        {"Grey1x1", [] { return written(1, 1, {.grey = true}); }, true},
        {"Grey7x9Quality50", [] { return written(7, 9, {.quality = 50, .grey = true}); }, true},
        {"Grey17x33Quality100", [] { return written(17, 33, {.quality = 100, .grey = true}); }, true},
        {"Grey400x300Optimized", [] { return written(400, 300, {.grey = true, .optimized = true}); }, true},
        {"ProgressiveColour", [] { return written(400, 300, {.progressive = true}); }, false},
        {"ProgressiveGrey", [] { return written(17, 33, {.grey = true, .progressive = true}); }, false},
    };
    for (const jpegsample& sample : jpegsamples)
        cases.push_back({sample.name,
            [sample] {
                return QByteArray(reinterpret_cast<const char*>(sample.bytes.data()), qsizetype(sample.bytes.size()));
            },
            sample.decodes});
    return cases;
}

std::span<const std::uint8_t> bytesof(const QByteArray& bytes)
{
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())};
}

int largestdifference(const QImage& a, const QImage& b)
{
    const QImage first = a.convertToFormat(QImage::Format_RGB32), second = b.convertToFormat(QImage::Format_RGB32);
    int largest = 0;
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x) {
            const QRgb p = first.pixel(x, y), q = second.pixel(x, y);
            largest = std::max(
                {largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return largest;
}

class picturereading : public testing::TestWithParam<picturecase> {};

TEST_P(picturereading, ShowsWhatQtsReaderShows)
{
    const QByteArray bytes = GetParam().file();
    ASSERT_FALSE(bytes.isEmpty());
    const QTemporaryDir folder;
    const QString path = folder.filePath("picture.jpg");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    file.close();

    const auto decoded = kelmora::decodejpeg(bytesof(bytes));
    EXPECT_EQ(decoded.has_value(), GetParam().decodes);
    const QImage shown = readpicture(path);
    const QImage qts = QImageReader(path).read();
    ASSERT_FALSE(qts.isNull());
    ASSERT_EQ(shown.size(), qts.size());
    EXPECT_EQ(shown.format(), qts.format()); // grey stays one byte a pixel
    // Every pixel as Qt's reader gives it through libjpeg, halved colour and all: the decoder follows
    // libjpeg's inverse DCT, triangle filter and colour conversion to the rounding.
    EXPECT_EQ(largestdifference(shown, qts), 0);
    // What the window shows is the decoder's picture itself.
    if (decoded) {
        ASSERT_EQ(decoded->pixels.size(), std::size_t(shown.width()) * shown.height());
        const QImage pixels = shown.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < shown.height(); ++y)
            ASSERT_TRUE(std::equal(decoded->pixels.begin() + y * shown.width(),
                decoded->pixels.begin() + (y + 1) * shown.width(),
                reinterpret_cast<const std::uint32_t*>(pixels.constScanLine(y))))
                << "row " << y;
    }
}

INSTANTIATE_TEST_SUITE_P(
    pictures, picturereading, testing::ValuesIn(picturecases()), [](const auto& info) { return info.param.name; });

} // namespace
