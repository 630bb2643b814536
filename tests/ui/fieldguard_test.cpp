// Kelmora: what the gamma fields let in, typed or pasted, as the user would.
#include "uitest.h"

#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>

#include <optional>
#include <string>

#include "core/batread.h"
#include "ui/platform/systemtext.h"
#include "ui/windows/choicehost.h"

namespace {

struct entrycase {
    const char* name;
    // Typed key by key into the emptied field when `paste` is false.
    QString text;
    bool paste;
    QString kept;

    friend void PrintTo(const entrycase& c, std::ostream* out) { *out << c.name; }
};

class gammaentry : public programtest, public testing::WithParamInterface<entrycase> {
protected:
    void SetUp() override { main = startintomain(); }

    QWidget* main = nullptr;
};

TEST_P(gammaentry, KeepsOnlyWhatASetLineCarriesAsIs)
{
    const entrycase& entry = GetParam();
    for (const char* box : {"gchk", "redgchk", "greengchk", "bluegchk"})
        click(control(main, box));
    for (const char* name : {"gtxt", "redgtxt", "greengtxt", "bluegtxt"}) {
        SCOPED_TRACE(name);
        auto* field = control<QLineEdit>(main, name);
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        if (entry.paste) {
            QApplication::clipboard()->setText(entry.text);
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClicks(field, entry.text);
        }
        EXPECT_EQ(field->text(), entry.kept);
    }
    const kelmora::tweakset chosen = dynamic_cast<choicehost&>(*main).choices();
    const std::string kept = entry.kept.toStdString();
    EXPECT_EQ(chosen.gtxt, kept);
    EXPECT_EQ(chosen.redgtxt, kept);
    EXPECT_EQ(chosen.greengtxt, kept);
    EXPECT_EQ(chosen.bluegtxt, kept);
}

INSTANTIATE_TEST_SUITE_P(Entries, gammaentry,
    testing::Values(entrycase{"TypedNumber", "0.85", false, "0.85"},
        entrycase{"TypedRedirectChainAndVariable", R"(1.2 > C:\AUTOEXEC.BAT & echo ^Z%PATH%)", false,
            R"(1.2  C:\AUTOEXEC.BAT  echo ZPATH)"},
        entrycase{"TypedPipeAndInput", "1|more<con", false, "1morecon"},
        entrycase{"PastedLineBreaks", "1.5\r\nSET PATH=X\n\u2028\u2029", true, "1.5SET PATH=X"},
        entrycase{"PastedControls", QString::fromUtf16(u"1\x1a.\x1b\a\t") + "2" + QChar(0x7f) + QChar(0), true, "1.2"},
        entrycase{"PastedShellCharactersAmongDigits", "%1.2>>nul|&^", true, "1.2nul"}),
    [](const auto& info) { return std::string(info.param.name); });

// A paste lands where the cursor is, with only its refused characters left out.
TEST_F(gammaentry, PasteIntoTheMiddleKeepsBothSides)
{
    click(control(main, "gchk"));
    auto* field = control<QLineEdit>(main, "gtxt");
    field->setCursorPosition(1);
    QApplication::clipboard()->setText("|0&");
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field->text(), "10.2");
    EXPECT_EQ(field->cursorPosition(), 2);
}

// A paste is guarded whole before the field's length limit cuts it: what may go in
// is not lost behind refused characters, and the limit still holds.
TEST_F(gammaentry, ALongPasteIsGuardedBeforeTheLimitCutsIt)
{
    click(control(main, "gchk"));
    auto* field = control<QLineEdit>(main, "gtxt");
    for (const auto& [pasted, kept] :
        {std::pair{QString(40000, '%') + "0.9", QString("0.9")}, std::pair{QString(40000, '1'), QString(32767, '1')}}) {
        field->selectAll();
        QApplication::clipboard()->setText(pasted);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(field->text(), kept);
    }
}

// Characters that Windows' own conversion would write as < > | & ^ or % (its "best fit" in the
// Western code page) never reach a value as those: on Windows the field keeps them out as it keeps
// out what they would become; elsewhere the system's UTF-8 holds them as they are.
TEST_F(gammaentry, LookAlikesNeverBecomeCommandCharacters)
{
    const QString lookalikes = QString::fromUtf16(u"\uff1c\uff1e\uff5c\uff06\uff3e\uff05\u3008\u3009\u2329"
                                                  u"\u232a\u01c0\u2223\u2758\u02c4\u0302\u2303\u066a");
    click(control(main, "gchk"));
    auto* field = control<QLineEdit>(main, "gtxt");
    field->selectAll();
    QApplication::clipboard()->setText("1.2" + lookalikes + "X.TXT");
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
#ifdef _WIN32
    EXPECT_EQ(field->text(), "1.2X.TXT");
#else
    EXPECT_EQ(field->text(), "1.2" + lookalikes + "X.TXT");
#endif
    const std::string value = dynamic_cast<choicehost&>(*main).choices().gtxt;
    EXPECT_EQ(value.find_first_of("<>|&^%"), std::string::npos) << value;
}

// The field and the batch file's reader keep the same gamma values, character by character,
// in both directions: what the field takes reads back from a file, what it refuses is not kept.
TEST_F(gammaentry, TheFieldAndTheReaderAgreeOnEveryCharacter)
{
    click(control(main, "gchk"));
    auto* field = control<QLineEdit>(main, "gtxt");
    for (char16_t c = 0; c < 0xffff; ++c) {
        // A line feed or Ctrl-Z ends the line or the file before the value is read; the digit after the
        // character keeps a CR in the value, where CRs before the line feed would end the line.
        if (QChar(c).isSurrogate() || c == '\n' || c == 0x1a)
            continue;
        const QString typed = "1" + QString(QChar(c));
        field->selectAll();
        field->insert(typed);
        const bool taken = field->text() == typed;
        const std::optional<std::string> bytes = exactcodepage(typed);
        ASSERT_TRUE(bytes || !taken) << "U+" << std::hex << unsigned(c);
        const bool read = bytes && kelmora::batread("SET SST_GAMMA=" + *bytes + "0\r\n").own.front().shown;
        ASSERT_EQ(taken, read) << "U+" << std::hex << unsigned(c);
    }
}

} // namespace
