// Kelmora: the windows started on a batch file: the main window shows its
// choices and names the lines of Kelmora's it cannot show, and the Save window
// writes the file back with every other line kept.
#include "uitest.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTextEdit>

#include "core/batdocument.h"
#include "core/batgen.h"
#include "testsupport.h"
#include "tweakcases.h"
#include "ui/controls/fieldguard.h"
#include "ui/controls/folderlist.h"
#include "ui/layer/linesmessage.h"
#include "ui/platform/nativepath.h"
#include "ui/platform/systemtext.h"
#include "ui/windows/choicehost.h"
#include "workingfolder.h"

namespace {

using kelmora::tweakset;

class startfile : public programtest {
protected:
    // Starts the program as `kelmora FILE --no-vsync` would, FILE in a folder
    // other than the working one.
    QWidget* startonfile(const std::string& bytes)
    {
        std::filesystem::create_directories(games);
        scratchfolder::write(file, bytes);
        kelmora::document opened = kelmora::opendocument(bytes);
        tweakset choices = opened.read.choices;
        choices.vsyncchk = true;
        std::vector<kelmora::unshownline> unshown = kelmora::unshown(opened, choices);
        windows->startfrom(choices, qtform(file), std::move(opened), std::move(unshown));
        return startintomain();
    }

    workingfolder working;
    scratchfolder elsewhere;
    std::filesystem::path games = elsewhere.path() / "games";
    std::filesystem::path file = games / "quake.bat";
};

TEST_F(startfile, SaveWritesTheFileBackWithTheChoicesShown)
{
    tweakset chosen;
    chosen.clockcmb = 4, chosen.redgchk = true, chosen.redgtxt = "0.9", chosen.refreshchk = true;
    QWidget* main = startonfile(kelmora::batgen(chosen) + "\r\n");
    ASSERT_TRUE(hascontrols(main, {"clockcmb", "redgtxt", "refreshcmb", "Command2"}));
    chosen.vsyncchk = true;
    EXPECT_EQ(dynamic_cast<choicehost&>(*main).choices(), chosen);
    EXPECT_EQ(control<QComboBox>(main, "clockcmb")->currentText(), "57 Mhz");
    EXPECT_TRUE(control(main, "redgtxt")->isVisible());
    EXPECT_TRUE(control(main, "refreshcmb")->isVisible());
    EXPECT_TRUE(main->findChildren<linesmessage*>().isEmpty()) << "every line of the file is shown";

    click(control(main, "Command2"));
    QWidget* save = findwindow("savefrm");
    ASSERT_TRUE(hascontrols(save, {"filenamn", "Dir1", "Command2"}));
    EXPECT_EQ(control<folderlist>(save, "Dir1")->path(), qtform(games));
    EXPECT_EQ(control<QLineEdit>(save, "filenamn")->text(), "quake.bat");
    click(control(save, "Command2"));
    settle();
    EXPECT_EQ(findwindow("savefrm"), nullptr);
    EXPECT_EQ(scratchfolder::contents(file), kelmora::batgen(chosen) + "\r\n");
    EXPECT_TRUE(std::filesystem::is_empty(working.path())) << "nothing goes to the working folder";
}

TEST_F(startfile, SaveKeepsTheUsersLinesAndTheBytesOfOtherCodePages)
{
    // A gamma value and a comment from a CP850 disk, é being byte 82 there: no UTF-8.
    QWidget* main = startonfile("@echo off\r\nrem caf\x82\r\nset sst_gamma=1.2\x82\r\nglquake\r\n");
    ASSERT_TRUE(hascontrols(main, {"gtxt", "battxt", "Command2"}));
    EXPECT_EQ(dynamic_cast<choicehost&>(*main).choices().gtxt, "1.2\x82");
    click(control(main, "Command2"));
    QWidget* save = findwindow("savefrm");
    ASSERT_TRUE(hascontrols(save, {"filenamn", "Command2"}));
    putexactly(control<QLineEdit>(save, "filenamn"), "copy.bat");
    click(control(save, "Command2"));
    settle();
    const std::string written = "@echo off\r\nrem caf\x82\r\nSET SST_VSYNC=0\r\nSET SST_GRXCLK=50\r\n"
                                "SET SST_GAMMA=1.2\x82\r\nglquake\r\n";
    EXPECT_EQ(scratchfolder::contents(games / "copy.bat"), written);
    EXPECT_EQ(tocodepage(control<QPlainTextEdit>(main, "battxt")->toPlainText()),
        "@echo off\nrem caf\x82\nSET SST_VSYNC=0\nSET SST_GRXCLK=50\nSET SST_GAMMA=1.2\x82\nglquake\n")
        << "the text box shows the whole file written";
}

TEST_F(startfile, NamesTheLinesNotShownOnceWhenTheMainWindowOpens)
{
    QWidget* main = startonfile("@echo off\r\nSET SST_FASTMEM=1\r\nSET SST_GRXCLK=54\r\nSET SST_VSYNC=1\r\n");
    ASSERT_NE(main, nullptr);
    settle();
    const QList<linesmessage*> messages = main->findChildren<linesmessage*>();
    ASSERT_EQ(messages.size(), 1);
    const QString text = messages.front()->text();
    EXPECT_TRUE(messages.front()->isVisible());
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(qtform(file)))) << text.toStdString();
    EXPECT_TRUE(text.contains("line 3: SET SST_GRXCLK=54: writes SET SST_GRXCLK=50")) << text.toStdString();
    // The option over the file is what a save writes.
    EXPECT_TRUE(text.contains("line 4: SET SST_VSYNC=1: writes SET SST_VSYNC=0")) << text.toStdString();
    EXPECT_FALSE(text.contains("echo")) << "the user's own lines are kept, and not named";
    EXPECT_FALSE(text.contains("FASTMEM")) << text.toStdString();
    messages.front()->close();
    settle();

    // The main window made afresh shows the file's choices again, and says nothing more.
    click(control(main, "aboutcmd"));
    main->close();
    settle();
    click(control(findwindow("aboutfrm"), "Command1"));
    settle();
    main = findwindow("mainfrm");
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(dynamic_cast<choicehost&>(*main).choices().memchk);
    EXPECT_TRUE(main->findChildren<linesmessage*>().isEmpty());
}

TEST_F(startfile, ALongFilesMessageScrollsAndIsReadFromTheKeyboard)
{
    std::string bytes;
    for (int line = 0; line < 2000; ++line)
        bytes += "SET SST_VSYNC=1\r\necho step\r\n";
    QWidget* main = startonfile(bytes);
    ASSERT_NE(main, nullptr);
    settle();
    const QList<linesmessage*> messages = main->findChildren<linesmessage*>();
    ASSERT_EQ(messages.size(), 1);
    linesmessage* message = messages.front();
    EXPECT_LT(message->height(), main->screen()->availableGeometry().height())
        << "the lines scroll, the message does not grow";
    auto* lines = control<QPlainTextEdit>(message, "lines");
    QTest::keyClick(message->focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(message->focusWidget(), lines);
    QTest::keyClick(lines, Qt::Key_End, Qt::ControlModifier);
    EXPECT_GT(lines->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(lines->textCursor().atEnd()) << "the keyboard reaches the last line";
    EXPECT_TRUE(lines->viewport()->rect().contains(lines->cursorRect())) << "and it is shown";
    EXPECT_TRUE(message->text().contains("line 3999: SET SST_VSYNC=1: writes SET SST_VSYNC=0"));
    message->close();
}

} // namespace
