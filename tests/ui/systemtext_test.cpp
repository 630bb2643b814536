// Kelmora: bytes of the code page as text and back, with no byte lost, whatever
// the file or the command line held.
#include <gtest/gtest.h>

#include <string>

#include "ui/platform/systemtext.h"

namespace {

struct bytescase {
    const char* name;
    std::string bytes;
    QString text; // as the windows show it
};

class Lossless : public testing::TestWithParam<bytescase> {};

TEST_P(Lossless, GivesBackTheSameBytes)
{
    const bytescase& c = GetParam();
    EXPECT_EQ(losslesstext(c.bytes), c.text);
    EXPECT_EQ(losslessbytes(losslesstext(c.bytes)), c.bytes);
}

// The build's systems decode UTF-8 (Linux) or an ANSI code page (Windows): each
// case holds for the one it is run on.
#ifdef _WIN32
INSTANTIATE_TEST_SUITE_P(AnsiCodePage, Lossless,
    testing::Values(bytescase{"Ascii", "SET SST_GAMMA=1.2", "SET SST_GAMMA=1.2"},
        bytescase{"EightBitLetter", "1.2\xE9", QString::fromLocal8Bit("1.2\xE9")}),
    [](const auto& info) { return std::string(info.param.name); });
#else
INSTANTIATE_TEST_SUITE_P(Utf8, Lossless,
    testing::Values(bytescase{"Ascii", "SET SST_GAMMA=1.2", "SET SST_GAMMA=1.2"},
        bytescase{"Utf8Letter", "caf\xC3\xA9", QString::fromUtf8("caf\xC3\xA9")},
        bytescase{"Latin1ByteAlone", "1.2\xE5", QString("1.2") + QChar(0xDCE5)},
        bytescase{"Cp850ByteBetweenUtf8", "\xC3\xA9\x82\xC3\xA9",
            QString::fromUtf8("\xC3\xA9") + QChar(0xDC82) + QString::fromUtf8("\xC3\xA9")},
        bytescase{"CutUtf8AtTheEnd", "a\xC3", QString("a") + QChar(0xDCC3)},
        bytescase{"EncodedSurrogate", "\xED\xB3\xA9", QString() + QChar(0xDCED) + QChar(0xDCB3) + QChar(0xDCA9)}),
    [](const auto& info) { return std::string(info.param.name); });
#endif

} // namespace
