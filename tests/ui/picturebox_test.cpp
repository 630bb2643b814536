// Kelmora: the windows' pictures, read by Qt's own reader.
#include "uitest.h"

#include "ui/picturebox.h"

namespace {

struct picturecase {
    const char* name;
    const char* path;
    QSize size;

    friend void PrintTo(const picturecase& c, std::ostream* out) { *out << c.name; }
};

class pictures : public testing::TestWithParam<picturecase> {};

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

} // namespace
