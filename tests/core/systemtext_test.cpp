// Kelmora: text crossing to the system and back, and the one gamma rule that
// the reader and the fields share, character by character.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/batread.h"
#include "core/gammatext.h"
#include "core/systemtext.h"

#ifdef _WIN32
#include "core/systemtext_windows.h"
#endif

using namespace kelmora;

namespace {

struct bytescase {
    const char* name;
    std::string bytes;
    std::u16string text;
};

#ifndef _WIN32

// Bytes that are UTF-8 read as their characters; any other byte stands for
// itself, and every one comes back as it was.
TEST(SystemText, EveryByteComesBackAsItWas)
{
    const bytescase cases[] = {
        {"Ascii", "voodoo.bat", u"voodoo.bat"},
        {"Utf8", "caf\xc3\xa9 \xe2\x80\xa8 \xf0\x9f\x8e\xae", u"caf\u00e9 \u2028 \U0001f3ae"},
        {"Latin1Byte", "caf\xe9.bat", u"caf\xdce9.bat"},
        {"Cp437Bytes", "\x80\x81\xff", u"\xdc80\xdc81\xdcff"},
        {"Cp850ByteBetweenUtf8", "\xc3\xa9\x82\xc3\xa9", u"\u00e9\xdc82\u00e9"},
        {"Overlong", "\xc0\xaf", u"\xdcc0\xdcaf"},
        {"EncodedSurrogate", "\xed\xa0\x80", u"\xdced\xdca0\xdc80"},
        {"PastTheLastCharacter", "\xf4\x90\x80\x80", u"\xdcf4\xdc90\xdc80\xdc80"},
        {"CutShort", "1.2\xe2\x80", u"1.2\xdce2\xdc80"},
    };
    for (const bytescase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fromsystem(c.bytes), c.text);
        EXPECT_EQ(tosystem(c.text), c.bytes);
    }
}

// Half a pair, and an escape of a byte that is ASCII, stand for no byte.
TEST(SystemText, TextWithNoBytesIsRefused)
{
    for (const std::u16string text : {u"1\xd800", u"\xdc00", u"1\xdc41", u"\xdfff"})
        EXPECT_EQ(tosystem(text), std::nullopt);
}

#else

// What the system's own conversion would turn into a character cmd acts on, in
// the Western code page: each has no exact form there, as any character the
// code page has no place for.
TEST(SystemText, NoLookAlikeBecomesACommandCharacter)
{
    const std::u16string lookalikes = u"\uff1c\uff1e\uff5c\uff06\uff3e\uff05\u3008\u3009\u2329\u232a\u01c0\u2223"
                                      u"\u2758\u02c4\u0302\u2303\u066a";
    ASSERT_EQ(lookalikes.size(), 17u);
    for (const char16_t c : lookalikes) {
        SCOPED_TRACE(static_cast<unsigned>(c));
        EXPECT_EQ(tocodepage(std::u16string(u"1.2") + c + u"X.TXT", 1252), std::nullopt);
    }
    for (const std::u16string unheld : {u"\u0436", u"1\xd800"})
        EXPECT_EQ(tocodepage(unheld, 1252), std::nullopt);
    const bytescase held[] = {
        {"Ascii", "voodoo.bat", u"voodoo.bat"},
        {"Western", "caf\xe9 \x80", u"caf\u00e9 \u20ac"},
    };
    for (const bytescase& c : held) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tocodepage(c.text, 1252), c.bytes);
        EXPECT_EQ(fromcodepage(c.bytes, 1252), c.text);
    }
}

#endif

// The reader keeps a gamma value exactly when a gamma field takes each of its
// characters (gammarefuses, which the fields and --gamma ask), in both
// directions: every character that has bytes on this system, as a file holds it.
TEST(GammaRule, TheReaderAgreesWithTheFieldOnEveryCharacter)
{
    int compared = 0;
    for (char32_t c = 0; c <= 0xffff; ++c) {
        // A line feed or Ctrl-Z ends the line or the file before the value is read; the digit after the
        // character keeps a CR in the value, where CRs before the line feed would end the line.
        if ((c >= 0xd800 && c <= 0xdfff) || c == '\n' || c == 0x1a)
            continue;
        const std::optional<std::string> bytes = tosystem(std::u16string(u"1") + static_cast<char16_t>(c));
        if (!bytes)
            continue;
        ++compared;
        const batchchoices read = batread("SET SST_GAMMA=" + *bytes + "0\r\n");
        ASSERT_EQ(read.own.size(), 1u) << "U+" << std::hex << static_cast<unsigned>(c);
        ASSERT_EQ(read.own.front().shown, !gammarefuses(c)) << "U+" << std::hex << static_cast<unsigned>(c);
        ASSERT_EQ(gammaallows(*bytes), !gammarefuses(c)) << "U+" << std::hex << static_cast<unsigned>(c);
    }
    EXPECT_GT(compared, 200);
}

} // namespace
