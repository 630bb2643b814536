// Kelmora: the JPEG decoder takes the files it knows and declines every other, cut or damaged one.
#include "core/jpegpicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "jpegsamples.h"

namespace {

using bytes = std::vector<std::uint8_t>;

bytes copyof(const jpegsample& sample)
{
    return {sample.bytes.begin(), sample.bytes.end()};
}

const jpegsample& sample(std::string_view name)
{
    return *std::find_if(
        std::begin(jpegsamples), std::end(jpegsamples), [name](const jpegsample& s) { return s.name == name; });
}

// Where the first marker `code` starts (its 0xff), in a file that has it.
std::size_t markerat(const bytes& file, std::uint8_t code)
{
    for (std::size_t at = 0; at + 1 < file.size(); ++at)
        if (file[at] == 0xff && file[at + 1] == code)
            return at;
    ADD_FAILURE() << "no marker " << int(code);
    return 0;
}

constexpr std::uint8_t frame = 0xc0, scan = 0xda, huffmantable = 0xc4, restart0 = 0xd0;

class samples : public testing::TestWithParam<jpegsample> {};

TEST_P(samples, DecodeAtTheirSizeOrAreDeclined)
{
    const auto decoded = kelmora::decodejpeg(GetParam().bytes);
    ASSERT_EQ(decoded.has_value(), GetParam().decodes);
    if (!decoded)
        return;
    EXPECT_EQ(decoded->width, 21);
    EXPECT_EQ(decoded->height, 13);
    ASSERT_EQ(decoded->pixels.size(), 21u * 13u);
    // The middle of the green box, drawn at 5,3 to 12,8 on a red-to-blue ramp.
    const std::uint32_t middle = decoded->pixels[5 * 21 + 8];
    const int red = middle >> 16 & 0xff, green = middle >> 8 & 0xff, blue = middle & 0xff;
    EXPECT_EQ(middle >> 24, 0xffu);
    if (decoded->grey) {
        EXPECT_TRUE(red == green && green == blue);
        EXPECT_NEAR(green, 150, 12); // green's brightness
    } else {
        EXPECT_GT(green, 200);
        EXPECT_LT(std::max(red, blue), 60);
    }
}

TEST_P(samples, CutAnywhereAreDeclined)
{
    const auto& file = GetParam().bytes;
    for (std::size_t length = 0; length < file.size(); ++length)
        ASSERT_FALSE(kelmora::decodejpeg(file.first(length))) << "cut at " << length;
}

// A damaged byte may still give a picture, if a wrong one, but never a crash or a hang.
TEST_P(samples, DamagedAnywhereGiveAPictureOrNone)
{
    for (std::size_t at = 0; at < GetParam().bytes.size(); ++at)
        for (const std::uint8_t flip : {0x01, 0x10, 0x80, 0xff}) {
            bytes file = copyof(GetParam());
            file[at] ^= flip;
            const auto decoded = kelmora::decodejpeg(file);
            if (decoded) {
                ASSERT_EQ(decoded->pixels.size(), std::size_t(decoded->width) * decoded->height) << "at " << at;
            }
        }
}

INSTANTIATE_TEST_SUITE_P(
    jpeg, samples, testing::ValuesIn(jpegsamples), [](const auto& info) { return std::string(info.param.name); });

// Any marker may follow fill bytes of 0xff, a restart marker too.
TEST(restarts, MayFollowFillBytes)
{
    bytes file = copyof(sample("restartevery420"));
    file.insert(file.begin() + markerat(file, restart0), {0xff, 0xff});
    const auto filled = kelmora::decodejpeg(file);
    const auto plain = kelmora::decodejpeg(sample("restartevery420").bytes);
    ASSERT_TRUE(filled && plain);
    EXPECT_EQ(filled->pixels, plain->pixels);
}

struct refusal {
    const char* name;
    void (*change)(bytes& file); // of the 4:2:0 sample with a restart marker after every unit

    friend void PrintTo(const refusal& c, std::ostream* out) { *out << c.name; }
};

// Each byte of a marker segment counted from its marker's 0xff.
const refusal refusalcases[] = {
    {"Empty", [](bytes& f) { f.clear(); }},
    {"NotAJpeg",
        [](bytes& f) {
            f = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13};
        }},
    {"StartMarkerAlone",
        [](bytes& f) {
            f = {0xff, 0xd8};
        }},
    {"EndWithoutAFrame",
        [](bytes& f) {
            f = {0xff, 0xd8, 0xff, 0xd9};
        }},
    {"EndWithoutAScan",
        [](bytes& f) {
            f.resize(markerat(f, scan));
            f.insert(f.end(), {0xff, 0xd9});
        }},
    {"LosslessCoding", [](bytes& f) { f[markerat(f, frame) + 1] = 0xc3; }},
    {"TwelveBitSamples", [](bytes& f) { f[markerat(f, frame) + 4] = 12; }},
    {"HeightZero", [](bytes& f) { f[markerat(f, frame) + 5] = f[markerat(f, frame) + 6] = 0; }},
    {"WidthZero", [](bytes& f) { f[markerat(f, frame) + 7] = f[markerat(f, frame) + 8] = 0; }},
    {"Over64Megapixels", [](bytes& f) { std::fill_n(f.begin() + markerat(f, frame) + 5, 4, 0xff); }},
    {"SamplingOfThree", [](bytes& f) { f[markerat(f, frame) + 11] = 0x32; }},
    {"HuffmanTableFive", [](bytes& f) { f[markerat(f, huffmantable) + 4] = 0x05; }},
    {"ScanOfAnUnknownComponent", [](bytes& f) { f[markerat(f, scan) + 5] = 9; }},
    {"ScanOfPartOfTheCoefficients", [](bytes& f) { f[markerat(f, scan) + 12] = 5; }},
    // All ones is never a code, and none is longer than 16 bits.
    {"CodeThatNoTableHas",
        [](bytes& f) {
            const std::size_t at = markerat(f, scan);
            f.insert(f.begin() + at + 2 + (f[at + 2] << 8 | f[at + 3]), {0xff, 0x00, 0xff, 0x00, 0xff, 0x00});
        }},
    {"RestartMarkerOutOfTurn", [](bytes& f) { f[markerat(f, restart0) + 1] = restart0 + 1; }},
    {"RestartMarkerMissing",
        [](bytes& f) { f.erase(f.begin() + markerat(f, restart0), f.begin() + markerat(f, restart0) + 2); }},
};

class refusals : public testing::TestWithParam<refusal> {};

TEST_P(refusals, GiveNoPicture)
{
    bytes file = copyof(sample("restartevery420"));
    GetParam().change(file);
    EXPECT_FALSE(kelmora::decodejpeg(file));
}

INSTANTIATE_TEST_SUITE_P(
    jpeg, refusals, testing::ValuesIn(refusalcases), [](const auto& info) { return std::string(info.param.name); });

} // namespace
