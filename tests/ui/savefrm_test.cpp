// Kelmora: the Save window and the whole road of a save.
#include "uitest.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStorageInfo>
#include <QTextEdit>

#include <filesystem>
#include <functional>

#include <unistd.h>

#include "core/batgen.h"
#include "core/batsave.h"
#include "scratchfolder.h"
#include "tmpfsmount.h"
#include "tweakcases.h"
#include "ui/choicehost.h"
#include "ui/failuremessage.h"
#include "ui/folderlist.h"
#include "ui/nativepath.h"

namespace fs = std::filesystem;

namespace {

const std::string startbytes = "\r\nSET SST_GRXCLK=50\r\n";

QString native(const fs::path& path)
{
    return QDir::toNativeSeparators(QString::fromStdString(path.string()));
}

// The drive list's form of the drive that holds `folder`.
QString driveof(const QString& folder)
{
    return nativefolder(QStorageInfo(folder).rootPath());
}

// The one message on `window`, checked to show its whole text: a long path
// wraps, never cut short.
failuremessage* onemessage(QWidget* window)
{
    const QList<failuremessage*> messages = window->findChildren<failuremessage*>();
    EXPECT_EQ(messages.size(), 1);
    if (messages.size() != 1)
        return nullptr;
    failuremessage* message = messages.front();
    EXPECT_TRUE(message->isVisible());
    for (const QTextEdit* shown : message->findChildren<QTextEdit*>()) {
        EXPECT_TRUE(message->rect().contains(shown->geometry()));
        EXPECT_LE(shown->document()->idealWidth(), shown->viewport()->width()) << shown->toPlainText().toStdString();
        EXPECT_LE(shown->document()->size().height(), shown->viewport()->height()) << shown->toPlainText().toStdString();
    }
    return message;
}

QStringList texts(const QListWidget* list)
{
    QStringList found;
    for (int row = 0; row < list->count(); ++row)
        found << list->item(row)->text().trimmed();
    return found;
}

// The Save window opened from the main window, with a fresh working folder.
class savewindow : public windowstest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir::setCurrent(native(working.path())));
        main = startintomain();
        opensave();
    }
    void TearDown() override
    {
        windowstest::TearDown();
        QDir::setCurrent(before);
    }

    void opensave()
    {
        click(control(main, "Command2"));
        save = findwindow("savefrm");
        ASSERT_NE(save, nullptr);
    }
    folderlist* Dir1() { return control<folderlist>(save, "Dir1"); }
    QListWidget* File1() { return control<QListWidget>(save, "File1"); }
    QLineEdit* filenamn() { return control<QLineEdit>(save, "filenamn"); }
    QComboBox* Drive1() { return control<QComboBox>(save, "Drive1"); }
    choicehost& host() { return dynamic_cast<choicehost&>(*main); }
    QString battxt() { return control<QPlainTextEdit>(main, "battxt")->toPlainText(); }

    void clickfile(const QString& name)
    {
        const QList<QListWidgetItem*> found = File1()->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        QTest::mouseClick(File1()->viewport(), Qt::LeftButton, {}, File1()->visualItemRect(found.front()).center());
    }
    void openfolder(const QString& name)
    {
        for (int row = 0; row < Dir1()->count(); ++row) {
            if (Dir1()->item(row)->text().trimmed() == name) {
                Dir1()->setCurrentRow(row);
                QTest::keyClick(Dir1(), Qt::Key_Return);
                return;
            }
        }
        ADD_FAILURE() << "no folder " << name.toStdString();
    }
    void retypename(const QString& name)
    {
        filenamn()->selectAll();
        QTest::keyClicks(filenamn(), name);
        if (name.isEmpty())
            QTest::keyClick(filenamn(), Qt::Key_Delete);
    }
    // Cancel and open again, so the lists show what the test made.
    void reopen()
    {
        click(control(save, "command1"));
        ASSERT_TRUE(backinmain());
        opensave();
    }
    void pressave() { click(control(save, "Command2")); }
    // True when the Save window is gone and the main window is back.
    bool backinmain()
    {
        settle();
        return findwindow("savefrm") == nullptr && main->isVisible();
    }

    QString before = QDir::currentPath();
    scratchfolder working;
    QWidget* main = nullptr;
    QWidget* save = nullptr;
};

TEST_F(savewindow, OpensAfreshOnTheWorkingFolderWithTheMainWindowHidden)
{
    EXPECT_FALSE(main->isVisible());
    EXPECT_EQ(filenamn()->text(), "voodoo.bat");
    EXPECT_EQ(Dir1()->path(), native(working.path()));
    EXPECT_EQ(Dir1()->item(0)->text(), QDir::toNativeSeparators(QDir::rootPath()));
    EXPECT_EQ(Drive1()->currentData().toString(), driveof(QDir::currentPath()));
    EXPECT_EQ(Drive1()->itemData(0).toString(), QDir::toNativeSeparators(QDir::rootPath()));
    EXPECT_EQ(ended.count(), 0);
}

TEST_F(savewindow, SaveAtOnceWritesVoodooBatAndShowsItsText)
{
    pressave();
    EXPECT_TRUE(backinmain());
    EXPECT_EQ(scratchfolder::contents(working.path() / "voodoo.bat"), startbytes);
    EXPECT_EQ(battxt(), "\nSET SST_GRXCLK=50");
}

TEST_F(savewindow, FileListShowsVisibleFilesSortedAsDialogsDo)
{
    for (const char* name : {"b.bat", "A.txt", "10.txt", "9.txt", ".hidden"})
        scratchfolder::write(working.path() / name, "x");
    fs::create_directory(working.path() / "games");
    reopen();
    EXPECT_EQ(texts(File1()), QStringList({"9.txt", "10.txt", "A.txt", "b.bat"}));
    EXPECT_EQ(texts(Dir1()).last(), "games");
}

TEST_F(savewindow, ClickedFileIsReplacedWithNoTail)
{
    scratchfolder::write(working.path() / "game.bat", std::string(500, 'x'));
    scratchfolder::write(working.path() / "other.bat", "y");
    reopen();
    clickfile("game.bat");
    EXPECT_EQ(filenamn()->text(), "game.bat");
    pressave();
    EXPECT_TRUE(backinmain());
    EXPECT_EQ(scratchfolder::contents(working.path() / "game.bat"), startbytes);
    EXPECT_FALSE(fs::exists(working.path() / "voodoo.bat"));
}

// The file list has the keyboard when the window opens; the first Down picks
// the first file, as a click on it does.
TEST_F(savewindow, DownPicksFilesFromTheFirst)
{
    for (const char* name : {"b.bat", "a.bat"})
        scratchfolder::write(working.path() / name, "x");
    reopen();
    save->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(save));
    ASSERT_TRUE(File1()->hasFocus());
    QTest::keyClick(File1(), Qt::Key_Down);
    EXPECT_EQ(File1()->currentRow(), 0);
    EXPECT_EQ(filenamn()->text(), "a.bat");
    QTest::keyClick(File1(), Qt::Key_Down);
    EXPECT_EQ(filenamn()->text(), "b.bat");
    QTest::keyClick(File1(), Qt::Key_Up);
    EXPECT_EQ(filenamn()->text(), "a.bat");
}

TEST_F(savewindow, OpeningAFolderMovesTheFileListAndTheSave)
{
    fs::create_directories(working.path() / "games" / "quake");
    scratchfolder::write(working.path() / "games" / "glide.bat", "old");
    reopen();

    openfolder("games");
    EXPECT_EQ(Dir1()->path(), native(working.path() / "games"));
    EXPECT_EQ(texts(File1()), QStringList({"glide.bat"}));
    EXPECT_EQ(texts(Dir1()).last(), "quake");
    pressave();
    EXPECT_TRUE(backinmain());
    EXPECT_EQ(scratchfolder::contents(working.path() / "games" / "voodoo.bat"), startbytes);
    EXPECT_FALSE(fs::exists(working.path() / "voodoo.bat"));
}

TEST_F(savewindow, OpeningAnAncestorGoesUp)
{
    fs::create_directory(working.path() / "games");
    Dir1()->setpath(native(working.path() / "games"));
    openfolder(working.path().filename().c_str());
    EXPECT_EQ(Dir1()->path(), native(working.path()));
}

TEST_F(savewindow, CancelWritesNothingAndTheNextVisitStartsAfresh)
{
    fs::create_directory(working.path() / "games");
    reopen();
    host().setbattxt("\r\nSET SST_GRXCLK=61");
    openfolder("games");
    retypename("other.bat");
    click(control(save, "command1"));
    EXPECT_TRUE(backinmain());
    EXPECT_TRUE(fs::is_empty(working.path() / "games"));
    EXPECT_EQ(battxt(), "\nSET SST_GRXCLK=61");

    opensave();
    EXPECT_EQ(filenamn()->text(), "voodoo.bat");
    EXPECT_EQ(Dir1()->path(), native(working.path()));
}

TEST_F(savewindow, FrameCloseActsAsCancel)
{
    save->close();
    EXPECT_TRUE(backinmain());
    EXPECT_FALSE(fs::exists(working.path() / "voodoo.bat"));
    EXPECT_EQ(ended.count(), 0);
}

TEST_F(savewindow, ChoicesSurviveTheRoadAndReachTheFile)
{
    click(control(save, "command1"));
    ASSERT_TRUE(backinmain());
    for (const char* name : {"spinnchk", "redgchk", "refreshchk"})
        click(control(main, name));
    auto* red = control<QLineEdit>(main, "redgtxt");
    red->selectAll();
    QTest::keyClicks(red, "0.8");
    const kelmora::tweakset chosen = host().choices();

    opensave();
    save->close();
    ASSERT_TRUE(backinmain());
    EXPECT_EQ(host().choices(), chosen);
    opensave();
    pressave();
    ASSERT_TRUE(backinmain());
    EXPECT_EQ(host().choices(), chosen);
    EXPECT_EQ(scratchfolder::contents(working.path() / "voodoo.bat"),
        "\r\nSET FX_GLIDE_NO_SPLASH=1\r\nSET SST_GRXCLK=50\r\nSET SST_RGAMMA=0.8\r\nSET SST_SCREENREFRESH=60 \r\n");
}

// A working folder on a drive of its own gives a second drive to pick.
TEST_F(savewindow, ChoosingADriveMovesBothListsAndAnUnreadableOneMovesNothing)
{
    const fs::path drive = working.path() / "drive";
    fs::create_directory(drive);
    tmpfsmount mounted(drive.string(), "64k");
    if (!mounted.mounted())
        GTEST_SKIP() << mounted.why();
    scratchfolder::write(drive / "on-drive.bat", "x");
    click(control(save, "command1"));
    ASSERT_TRUE(backinmain());
    ASSERT_TRUE(QDir::setCurrent(native(drive)));
    opensave();
    const int working = Drive1()->currentIndex();
    EXPECT_EQ(Drive1()->currentData().toString(), native(drive));
    EXPECT_EQ(texts(File1()), QStringList({"on-drive.bat"}));

    QTest::keyClick(Drive1(), Qt::Key_Home);
    EXPECT_EQ(Dir1()->path(), QDir::toNativeSeparators(QDir::rootPath()));
    EXPECT_EQ(texts(File1()), QDir(QDir::rootPath()).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase));

    // The drive goes away while the list still offers it.
    ASSERT_TRUE(QDir::setCurrent(native(this->working.path())));
    mounted.unmount();
    fs::remove(drive);
    // From the root, whatever other drives this machine has.
    Drive1()->setCurrentIndex(0);
    Drive1()->setCurrentIndex(working);
    settle();
    failuremessage* message = onemessage(save);
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->text().contains(native(drive)));
    EXPECT_EQ(Dir1()->path(), QDir::toNativeSeparators(QDir::rootPath()));
    EXPECT_EQ(Drive1()->currentIndex(), 0);
    message->accept();
}

TEST_F(savewindow, PickingTheChosenDriveAgainKeepsTheOpenFolder)
{
    fs::create_directory(working.path() / "games");
    reopen();
    openfolder("games");
    Drive1()->showPopup();
    QAbstractItemView* drives = Drive1()->view();
    const QModelIndex chosen = drives->model()->index(Drive1()->currentIndex(), 0);
    QTest::mouseClick(drives->viewport(), Qt::LeftButton, {}, drives->visualRect(chosen).center());
    settle();
    EXPECT_FALSE(drives->isVisible());
    EXPECT_EQ(Dir1()->path(), native(working.path() / "games"));
}

// The lists start at the drive's root, and Save goes there, not to a folder
// nobody sees. The message stands over the Save window with the keyboard, and
// either key that answers a message closes it.
TEST_F(savewindow, VanishedWorkingFolderIsToldOverTheWindowAndTheRootOpens)
{
    for (const auto& [key, modifiers] : {std::pair{Qt::Key_Return, Qt::NoModifier},
             std::pair{Qt::Key_Enter, Qt::KeypadModifier}, std::pair{Qt::Key_Escape, Qt::NoModifier}}) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        click(control(save, "command1"));
        ASSERT_TRUE(backinmain());
        fs::create_directory(working.path() / "gone");
        ASSERT_TRUE(QDir::setCurrent(native(working.path() / "gone")));
        fs::remove(working.path() / "gone");
        opensave();
        settle();
        failuremessage* message = onemessage(save);
        ASSERT_NE(message, nullptr);
        EXPECT_TRUE(message->text().contains("the working folder")) << message->text().toStdString();
        EXPECT_EQ(QApplication::activeWindow(), message);
        EXPECT_EQ(QApplication::activeModalWidget(), message);
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(qobject_cast<QPushButton*>(focused), nullptr);
        EXPECT_EQ(focused->window(), message);
        QTest::keyClick(focused, key, modifiers);
        settle();
        EXPECT_TRUE(save->findChildren<failuremessage*>().isEmpty());
        EXPECT_TRUE(save->isVisible());
        EXPECT_EQ(Dir1()->path(), Drive1()->currentData().toString());
        EXPECT_EQ(Dir1()->path(), QDir::toNativeSeparators(QDir::rootPath()));
        ASSERT_TRUE(QDir::setCurrent(native(working.path())));
    }
}

// About's OK brings the hidden main window back beside the Save window; should
// the user then close it, the Save window has no choices left and goes too.
TEST_F(savewindow, MainWindowClosedMeanwhileTakesTheSaveWindowAlong)
{
    click(control(save, "command1"));
    ASSERT_TRUE(backinmain());
    click(control(main, "aboutcmd"));
    opensave();
    click(control(findwindow("aboutfrm"), "Command1"));
    settle();
    ASSERT_TRUE(main->isVisible());
    main->close();
    settle();
    EXPECT_EQ(findwindow("savefrm"), nullptr);
    EXPECT_TRUE(programwindows().isEmpty());
    EXPECT_EQ(ended.count(), 1);
    EXPECT_FALSE(fs::exists(working.path() / "voodoo.bat"));
}

TEST_F(savewindow, PastedLineBreaksAndControlsNeverReachTheFileName)
{
    QApplication::clipboard()->setText(QString::fromUtf16(u"new\r\n\x1a\x1b\x7f\u2028.bat") + QChar(0));
    filenamn()->selectAll();
    QTest::keyClick(filenamn(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(filenamn()->text(), "new.bat");
}

TEST_F(savewindow, HostileGammaTextWritesOnlySetLines)
{
    click(control(save, "command1"));
    ASSERT_TRUE(backinmain());
    click(control(main, "gchk"));
    auto* gamma = control<QLineEdit>(main, "gtxt");
    gamma->selectAll();
    QTest::keyClicks(gamma, R"(1.2 > C:\AUTOEXEC.BAT & echo ^Z%PATH%)");
    opensave();
    pressave();
    ASSERT_TRUE(backinmain());
    EXPECT_EQ(scratchfolder::contents(working.path() / "voodoo.bat"),
        "\r\nSET SST_GRXCLK=50\r\nSET SST_GAMMA=1.2  C:\\AUTOEXEC.BAT  echo ZPATH\r\n");
}

// Every failed save shows one message on the Save window naming the path and
// the reason, keeps the window for another try and leaves the earlier file.
struct failcase {
    const char* name;
    // Prepares the fault; returns the path the message must name, or empty to skip.
    std::function<QString(class savefailure&)> prepare;

    friend void PrintTo(const failcase& c, std::ostream* out) { *out << c.name; }
};

class savefailure : public savewindow, public testing::WithParamInterface<failcase> {
public:
    using savewindow::Dir1;
    using savewindow::retypename;
    scratchfolder& folder() { return working; }
    std::string skipped;
    std::unique_ptr<tmpfsmount> disk;
};

TEST_P(savefailure, ShowsTheReasonAndKeepsEverything)
{
    const std::string earlier = "\r\nSET SST_GRXCLK=58\r\n";
    scratchfolder::write(working.path() / "voodoo.bat", earlier);
    const QString path = GetParam().prepare(*this);
    if (path.isEmpty())
        GTEST_SKIP() << skipped;

    pressave();
    settle();
    ASSERT_EQ(findwindow("savefrm"), save) << "the Save window went away after a failed save";
    EXPECT_FALSE(main->isVisible());
    failuremessage* message = onemessage(save);
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->text().contains(path)) << message->text().toStdString();
    EXPECT_EQ(scratchfolder::contents(working.path() / "voodoo.bat"), earlier);
    EXPECT_EQ(battxt(), "\nSET SST_GRXCLK=50");

    // Another try into the working folder, once the message is read, goes through.
    message->accept();
    settle();
    disk.reset();
    Dir1()->setpath(native(working.path()));
    retypename("voodoo.bat");
    pressave();
    EXPECT_TRUE(backinmain());
    EXPECT_EQ(scratchfolder::contents(working.path() / "voodoo.bat"), startbytes);
}

QString expectedpath(const fs::path& folder, const std::string& name)
{
    return QString::fromStdString(kelmora::batpath(folder.string(), name));
}

INSTANTIATE_TEST_SUITE_P(Faults, savefailure,
    testing::Values(
        failcase{"EmptyName",
            [](savefailure& t) {
                t.retypename("");
                return expectedpath(t.folder().path(), "");
            }},
        failcase{"NameIsAFolder",
            [](savefailure& t) {
                fs::create_directory(t.folder().path() / "games");
                scratchfolder::write(t.folder().path() / "games" / "keep.txt", "keep");
                t.retypename("games");
                return expectedpath(t.folder().path(), "games");
            }},
        // A long path, which a message must show whole.
        failcase{"FolderVanished",
            [](savefailure& t) {
                const fs::path gone = t.folder().path() / std::string(200, 'g');
                fs::create_directory(gone);
                t.Dir1()->setpath(native(gone));
                fs::remove(gone);
                return expectedpath(gone, "voodoo.bat");
            }},
        failcase{"NoPermission",
            [](savefailure& t) {
                if (geteuid() == 0) {
                    t.skipped = "root may write into a read-only folder";
                    return QString();
                }
                const fs::path locked = t.folder().path() / "locked";
                fs::create_directory(locked);
                t.Dir1()->setpath(native(locked));
                fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
                return expectedpath(locked, "voodoo.bat");
            }},
        failcase{"DiskFull",
            [](savefailure& t) {
                const fs::path small = t.folder().path() / "small";
                fs::create_directory(small);
                t.disk = std::make_unique<tmpfsmount>(small.string(), "8k");
                if (!t.disk->mounted()) {
                    t.skipped = t.disk->why();
                    return QString();
                }
                scratchfolder::write(small / "filler", std::string(8192, 'f'));
                t.Dir1()->setpath(native(small));
                return expectedpath(small, "voodoo.bat");
            }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
