// Kelmora: the windows' pictures, read by Qt's own reader, and drawn sharp on a screen at twice the size.
#include "uitest.h"

#include <QIcon>
#include <QImageReader>

#include "ui/controls/picturebox.h"

namespace {

struct picturecase {
    const char* name;
    const char* path;
    QSize size;

    friend void PrintTo(const picturecase& c, std::ostream* out) { *out << c.name; }
};

class pictures : public testing::TestWithParam<picturecase> {};

// At any scale, in the picture's own pixels: the windows are laid out for these sizes.
TEST_P(pictures, LoadAtTheirSizes)
{
    const QImage picture = readpicture(GetParam().path);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.deviceIndependentSize().toSize(), GetParam().size);
}

INSTANTIATE_TEST_SUITE_P(Shipped, pictures,
    testing::Values(picturecase{"About", ":/about.jpg", {400, 300}},
        picturecase{"ChipMark", ":/3dfx-mark.jpg", {120, 72}}, picturecase{"SmallLogo", ":/logo-small.jpg", {120, 52}}),
    [](const auto& info) { return std::string(info.param.name); });

// Where a window shows a picture, and the picture drawn at twice the size for it.
struct sharpcase {
    const char* name;
    const char* window;
    const char* box; // the picture box; nullptr for the window's own background
    const char* twice;
    QRect uncovered; // the part of the picture that no control lies over

    friend void PrintTo(const sharpcase& c, std::ostream* out) { *out << c.name; }
};

// Run on a screen at twice the size (QT_SCALE_FACTOR=2, tests/ui/CMakeLists.txt).
class twicesize : public programtest, public testing::WithParamInterface<sharpcase> {
protected:
    void SetUp() override { ASSERT_EQ(qApp->devicePixelRatio(), 2.0) << "run with QT_SCALE_FACTOR=2"; }

    QWidget* open(const char* window)
    {
        if (std::string(window) == "aboutfrm")
            windows->showabout();
        else
            startintomain();
        return findwindow(window);
    }
};

// Sharp, not enlarged: the window shows the picture drawn at twice the size pixel for pixel.
TEST_P(twicesize, ShowsThePictureDrawnAtTwiceTheSize)
{
    const sharpcase& c = GetParam();
    QWidget* window = open(c.window);
    QWidget* shown = c.box ? control(window, c.box) : window;
    if (c.box) {
        // The box holds the larger picture, at the picture's own size.
        const QImage& held = static_cast<picturebox*>(shown)->picture();
        EXPECT_EQ(held.devicePixelRatio(), 2.0);
        EXPECT_EQ(held.size(), shown->size() * 2);
    }
    const QImage drawn = QImageReader(c.twice).read().convertToFormat(QImage::Format_RGB32);
    const QRect pixels(c.uncovered.topLeft() * 2, c.uncovered.size() * 2);
    const QImage grabbed = shown->grab(c.uncovered).toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(grabbed.size(), pixels.size());
    EXPECT_TRUE(grabbed == drawn.copy(pixels));
}

INSTANTIATE_TEST_SUITE_P(Shipped, twicesize,
    testing::Values(sharpcase{"AboutBackground", "aboutfrm", nullptr, ":/about@2x.jpg", {0, 0, 400, 216}},
        sharpcase{"ChipMark", "mainfrm", "Picture1", ":/3dfx-mark@2x.jpg", {0, 0, 120, 72}},
        sharpcase{"SmallLogo", "mainfrm", "Picture2", ":/logo-small@2x.jpg", {0, 0, 120, 52}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(twicesize, MainWindowIconIsTheOneDrawnAtTwiceTheSize)
{
    QWidget* main = startintomain();
    ASSERT_NE(main, nullptr);
    const QImage shown = main->windowIcon().pixmap(QSize(32, 32), 2.0).toImage();
    EXPECT_EQ(shown.size(), QSize(64, 64));
    EXPECT_TRUE(shown.convertToFormat(QImage::Format_ARGB32)
        == QImage(":/kelmora@2x.png").convertToFormat(QImage::Format_ARGB32));
}

} // namespace
