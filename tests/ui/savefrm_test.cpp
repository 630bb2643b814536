// Kelmora: the Save window: its lists, its name field and every failed save,
// and the road of a save from the main window and back.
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
#include <QScreen>
#include <QTextEdit>

#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>

#include "core/batgen.h"
#include "core/batsave.h"
#include "testsupport.h"
#include "tweakcases.h"
#include "ui/controls/folderlist.h"
#include "ui/layer/failuremessage.h"
#include "ui/platform/nativepath.h"
#include "ui/platform/systemtext.h"
#include "ui/windows/choicehost.h"
#include "ui/windows/savefrm.h"
#include "workingfolder.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace fs = std::filesystem;

namespace {

const std::string startbytes = "\r\nSET SST_GRXCLK=50\r\n";

// A folder as the user is shown it.
QString native(const fs::path& path)
{
    return nativefolder(qtform(path));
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
    EXPECT_LE(message->frameGeometry().width(), message->screen()->availableGeometry().width());
    for (const QTextEdit* shown : message->findChildren<QTextEdit*>()) {
        EXPECT_TRUE(message->rect().contains(shown->geometry()));
        EXPECT_LE(shown->document()->idealWidth(), shown->viewport()->width()) << shown->toPlainText().toStdString();
        EXPECT_LE(shown->document()->size().height(), shown->viewport()->height())
            << shown->toPlainText().toStdString();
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

// What the Save window may do with the main window, noted instead.
class fakehost : public choicehost {
public:
    kelmora::tweakset choices() const override { return chosen; }
    const kelmora::document* opened() const override { return nullptr; }
    void setbattxt(const std::string& text) override { battxt = text; }
    void written(const QString& file) override { writtento = file; }

    kelmora::tweakset chosen = kelmora::startstate();
    std::string battxt = "untouched";
    QString writtento;
};

// The Save window alone, as the window layer would show it, on a fresh
// working folder.
class savealone : public windowtest {
public:
    void SetUp() override { open(); }
    void TearDown() override
    {
        delete save;
        windowtest::TearDown();
    }

    void open()
    {
        save = new savefrm(host);
        save->show();
        ASSERT_TRUE(hascontrols(save, {"filenamn", "File1", "Dir1", "Drive1", "Label1", "command1", "Command2"}));
    }
    // A window made afresh, so the lists show what the test made.
    void reopen()
    {
        delete save;
        settle();
        open();
    }
    folderlist* Dir1() { return control<folderlist>(save, "Dir1"); }
    QListWidget* File1() { return control<QListWidget>(save, "File1"); }
    QLineEdit* filenamn() { return control<QLineEdit>(save, "filenamn"); }
    QComboBox* Drive1() { return control<QComboBox>(save, "Drive1"); }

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
    void pressave() { click(control(save, "Command2")); }
    // True once the window has been discarded.
    bool gone()
    {
        settle();
        return save.isNull();
    }

    workingfolder working;
    fakehost host;
    QPointer<savefrm> save;
};

TEST_F(savealone, OpensOnTheWorkingFolder)
{
    EXPECT_EQ(filenamn()->text(), "voodoo.bat");
    EXPECT_EQ(Dir1()->path(), qtform(working.path()));
    EXPECT_EQ(Dir1()->item(0)->text(), nativefolder(QDir::rootPath()));
    // The drive chosen holds the working folder: of the drives listed, the deepest it lies under.
    const QString chosen = Drive1()->currentData().toString();
    const QString folder = native(working.path());
    EXPECT_TRUE(folder.startsWith(chosen)) << chosen.toStdString();
    for (int at = 0; at < Drive1()->count(); ++at) {
        const QString drive = Drive1()->itemData(at).toString();
        EXPECT_TRUE(!folder.startsWith(drive) || drive.size() <= chosen.size()) << drive.toStdString();
    }
    EXPECT_EQ(Drive1()->itemData(0).toString(), nativefolder(QDir::rootPath()));
    EXPECT_EQ(save->focusWidget(), File1());
}

TEST_F(savealone, SaveAtOnceWritesVoodooBatAndHandsOverItsText)
{
    pressave();
    EXPECT_TRUE(gone());
    EXPECT_EQ(scratchfolder::contents(working.path() / "voodoo.bat"), startbytes);
    EXPECT_EQ(host.battxt, kelmora::batgen(kelmora::startstate()));
    EXPECT_EQ(host.writtento, native(working.path() / "voodoo.bat"));
}

TEST_F(savealone, FileListShowsVisibleFilesSortedAsDialogsDo)
{
    for (const char* name : {"b.bat", "A.txt", "10.txt", "9.txt", ".hidden"})
        scratchfolder::write(working.path() / name, "x");
    fs::create_directory(working.path() / "games");
    reopen();
    EXPECT_EQ(texts(File1()), QStringList({"9.txt", "10.txt", "A.txt", "b.bat"}));
    EXPECT_EQ(texts(Dir1()).last(), "games");
}

TEST_F(savealone, ClickedFileIsReplacedWithNoTail)
{
    scratchfolder::write(working.path() / "game.bat", std::string(500, 'x'));
    scratchfolder::write(working.path() / "other.bat", "y");
    reopen();
    clickfile("game.bat");
    EXPECT_EQ(filenamn()->text(), "game.bat");
    pressave();
    EXPECT_TRUE(gone());
    EXPECT_EQ(scratchfolder::contents(working.path() / "game.bat"), startbytes);
    EXPECT_FALSE(fs::exists(working.path() / "voodoo.bat"));
}

// The file list has the keyboard when the window opens; the first Down picks
// the first file, as a click on it does.
TEST_F(savealone, DownPicksFilesFromTheFirst)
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

TEST_F(savealone, OpeningAFolderMovesTheFileListAndTheSave)
{
    fs::create_directories(working.path() / "games" / "quake");
    scratchfolder::write(working.path() / "games" / "glide.bat", "old");
    reopen();

    openfolder("games");
    EXPECT_EQ(Dir1()->path(), qtform(working.path() / "games"));
    EXPECT_EQ(texts(File1()), QStringList({"glide.bat"}));
    EXPECT_EQ(texts(Dir1()).last(), "quake");
    pressave();
    EXPECT_TRUE(gone());
    EXPECT_EQ(scratchfolder::contents(working.path() / "games" / "voodoo.bat"), startbytes);
    EXPECT_FALSE(fs::exists(working.path() / "voodoo.bat"));
}

TEST_F(savealone, OpeningAnAncestorGoesUp)
{
    fs::create_directory(working.path() / "games");
    Dir1()->setpath(native(working.path() / "games"));
    openfolder(qtform(working.path().filename()));
    EXPECT_EQ(Dir1()->path(), qtform(working.path()));
}

TEST_F(savealone, CancelWritesNothing)
{
    fs::create_directory(working.path() / "games");
    reopen();
    openfolder("games");
    retypename("other.bat");
    click(control(save, "command1"));
    EXPECT_TRUE(gone());
    EXPECT_TRUE(fs::is_empty(working.path() / "games"));
    EXPECT_EQ(host.battxt, "untouched");
    EXPECT_EQ(host.writtento, QString());
}

// A working folder on a drive of its own gives a second drive to pick.
TEST_HERE(savealone, ChoosingADriveMovesBothListsAndAnUnreadableOneMovesNothing, need::tmpfs)
{
    const fs::path drive = working.path() / "drive";
    fs::create_directory(drive);
    tmpfsmount mounted(drive.string(), "64k");
    ASSERT_TRUE(mounted.mounted()) << mounted.why();
    scratchfolder::write(drive / "on-drive.bat", "x");
    ASSERT_TRUE(QDir::setCurrent(qtform(drive)));
    reopen();
    const int working = Drive1()->currentIndex();
    EXPECT_EQ(Drive1()->currentData().toString(), native(drive));
    EXPECT_EQ(texts(File1()), QStringList({"on-drive.bat"}));

    // The root, first whatever other drives this machine has, is asked away from the window.
    QTest::keyClick(Drive1(), Qt::Key_Home);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Dir1()->path() == QDir::rootPath(); }));
    EXPECT_EQ(texts(File1()), QDir(QDir::rootPath()).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase));

    // The drive goes away while the list still offers it.
    ASSERT_TRUE(QDir::setCurrent(qtform(this->working.path())));
    mounted.unmount();
    fs::remove(drive);
    Drive1()->setCurrentIndex(working);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !save->findChildren<failuremessage*>().isEmpty(); }));
    failuremessage* message = onemessage(save);
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->text().contains(native(drive)));
    EXPECT_EQ(Dir1()->path(), QDir::rootPath());
    EXPECT_EQ(Drive1()->currentIndex(), 0);
    message->accept();
}

// Windows keeps a current folder on each drive (the last one opened there): picking
// the drive opens it, not the drive's root.
TEST_HERE(savealone, APickedDriveOpensTheFolderTheSystemKeepsForIt, need::drivefolders)
{
    const int working = Drive1()->currentIndex();
    const int other = working == 0 ? 1 : 0;
    ASSERT_LT(other, Drive1()->count()) << "one drive only";
    const QString root = Drive1()->itemData(other).toString();
    const QStringList folders = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_FALSE(folders.isEmpty()) << root.toStdString();
    const QString kept = QDir(root).absoluteFilePath(folders.front());
#ifdef _WIN32
    // Where the system keeps a drive's current folder: "=D:" in the environment.
    ASSERT_TRUE(SetEnvironmentVariableW(
        ("=" + root.left(2)).toStdWString().c_str(), QDir::toNativeSeparators(kept).toStdWString().c_str()));
#endif
    Drive1()->setCurrentIndex(other);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Dir1()->path() == kept; })) << Dir1()->path().toStdString();
    // Their order is the system's file dialogs', which Wine does not keep.
    QStringList listed = texts(File1());
    listed.sort();
    EXPECT_TRUE(listed == QDir(kept).entryList(QDir::Files, QDir::Name));
    Drive1()->setCurrentIndex(working);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Dir1()->path() == qtform(this->working.path()); }));
}

TEST_F(savealone, PickingTheChosenDriveAgainKeepsTheOpenFolder)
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
    EXPECT_EQ(Dir1()->path(), qtform(working.path() / "games"));
}

// The lists start at the drive's root, and Save goes there, not to a folder
// nobody sees. The message stands over the Save window with the keyboard, and
// either key that answers a message closes it.
TEST_HERE(savealone, VanishedWorkingFolderIsToldOverTheWindowAndTheRootOpens, need::vanishingfolders)
{
    for (const auto& [key, modifiers] : {std::pair{Qt::Key_Return, Qt::NoModifier},
             std::pair{Qt::Key_Enter, Qt::KeypadModifier}, std::pair{Qt::Key_Escape, Qt::NoModifier}}) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        fs::create_directory(working.path() / "gone");
        ASSERT_TRUE(QDir::setCurrent(qtform(working.path() / "gone")));
        fs::remove(working.path() / "gone");
        reopen();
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
        EXPECT_EQ(nativefolder(Dir1()->path()), Drive1()->currentData().toString());
        EXPECT_EQ(Dir1()->path(), QDir::rootPath());
        ASSERT_TRUE(QDir::setCurrent(qtform(working.path())));
    }
}

// A folder the user may write to but not list (as a drop folder is) stays the
// one shown and saved into: only its lists are empty.
TEST_HERE(savealone, UnlistableWorkingFolderStaysShownAndIsSavedInto, need::folderrights, need::tmpfs)
{
    // On a drive of its own, so that the drive it is on is known.
    const fs::path drive = working.path() / "drive";
    fs::create_directory(drive);
    tmpfsmount mounted(drive.string(), "64k");
    ASSERT_TRUE(mounted.mounted()) << mounted.why();
    // A long name, which the message must show whole.
    const fs::path closed = drive / ("closed" + std::string(200, 'c'));
    fs::create_directories(closed / "inside");
    scratchfolder::write(closed / "unseen.bat", "x");
    ordinaryuser::own(working.path());
    ordinaryuser::own(drive);
    ordinaryuser::own(closed);
    fs::permissions(closed, fs::perms::owner_write | fs::perms::owner_exec);
    {
        const ordinaryuser user;
        ASSERT_TRUE(QDir::setCurrent(qtform(closed)));
        reopen();
        settle();
        failuremessage* message = onemessage(save);
        ASSERT_NE(message, nullptr);
        EXPECT_TRUE(message->text().contains("cannot list")) << message->text().toStdString();
        EXPECT_TRUE(message->text().contains(native(closed))) << message->text().toStdString();
        EXPECT_EQ(Dir1()->path(), qtform(closed));
        EXPECT_EQ(texts(Dir1()).last(), qtform(closed.filename()));
        EXPECT_EQ(File1()->count(), 0);
        EXPECT_EQ(Drive1()->currentData().toString(), native(drive));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        settle();
        pressave();
        EXPECT_TRUE(gone());
    }
    fs::permissions(closed, fs::perms::owner_all);
    EXPECT_EQ(scratchfolder::contents(closed / "voodoo.bat"), startbytes);
}

// A file picked in the list goes into the name field as it is named, also with a
// character the field keeps out of typing, and stays so while the user edits the
// rest. Save then replaces that very file where the code page holds the name (the
// UTF-8 locale the tests run in), and refuses it where it does not (Windows' ANSI
// code page); it never makes another file in its stead.
TEST_F(savealone, APickedNameGoesInAsItIsNamed)
{
    const QString picked = QString::fromUtf16(u"line\u2028sep.bat");
    const fs::path file = working.path() / picked.toStdU16String();
    scratchfolder::write(file, "old");
    reopen();
    clickfile(picked);
    EXPECT_EQ(filenamn()->text(), picked);
    filenamn()->setCursorPosition(0);
    QTest::keyClick(filenamn(), Qt::Key_Delete);
    QTest::keyClicks(filenamn(), "L");
    ASSERT_EQ(filenamn()->text(), picked.mid(1).prepend('L'));
    filenamn()->setCursorPosition(0);
    QTest::keyClick(filenamn(), Qt::Key_Delete);
    QTest::keyClicks(filenamn(), "l");
    ASSERT_EQ(filenamn()->text(), picked);

    pressave();
    settle();
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(working.path()))
        files.push_back(entry.path());
    EXPECT_EQ(files, std::vector<fs::path>{file});
#ifdef _WIN32
    ASSERT_FALSE(save.isNull());
    onemessage(save)->accept();
    EXPECT_EQ(scratchfolder::contents(file), "old");
#else
    EXPECT_TRUE(save.isNull());
    EXPECT_EQ(scratchfolder::contents(file), startbytes);
#endif
}

// Names from old DOS disks are often in CP437 or CP850: a byte that is no part of a UTF-8
// character stands for itself in both lists, and the folder and file picked are the same bytes
// on disk, also where two names differ in such a byte alone.
TEST_HERE(savealone, NamesThatAreNotUtf8AreTheSameBytesOnDisk, need::bytenames)
{
    const fs::path folder = working.path() / "caf\xe9";
    fs::create_directory(folder);
    scratchfolder::write(folder / "old\x82.bat", "old");
    scratchfolder::write(folder / "old\x8a.bat", "other");
    reopen();
    openfolder(fromcodepage("caf\xe9"));
    EXPECT_EQ(Dir1()->path(), qtform(folder));
    EXPECT_EQ(texts(File1()), QStringList({fromcodepage("old\x82.bat"), fromcodepage("old\x8a.bat")}));
    clickfile(fromcodepage("old\x82.bat"));
    pressave();
    EXPECT_TRUE(gone());
    EXPECT_EQ(scratchfolder::contents(folder / "old\x82.bat"), startbytes);
    EXPECT_EQ(scratchfolder::contents(folder / "old\x8a.bat"), "other");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
}

// A name the save cannot take, picked from the list, is refused with its reason,
// and the file keeps its bytes.
TEST_HERE(savealone, APickedNameWithAControlCharacterIsRefusedWithItsReason, need::controlnames)
{
    scratchfolder::write(working.path() / "tab\tname.bat", "old");
    reopen();
    clickfile("tab\tname.bat");
    EXPECT_EQ(filenamn()->text(), "tab\tname.bat");
    pressave();
    settle();
    failuremessage* message = onemessage(save);
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->text().contains("tab^Iname.bat: a file name cannot hold a control character"))
        << message->text().toStdString();
    EXPECT_EQ(scratchfolder::contents(working.path() / "tab\tname.bat"), "old");
    EXPECT_FALSE(fs::exists(working.path() / "tabname.bat"));
    message->accept();
}

TEST_F(savealone, PastedLineBreaksAndControlsNeverReachTheFileName)
{
    QApplication::clipboard()->setText(QString::fromUtf16(u"new\r\n\x1a\x1b\x7f\u2028.bat") + QChar(0));
    filenamn()->selectAll();
    QTest::keyClick(filenamn(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(filenamn()->text(), "new.bat");
}

// Every failed save shows one message on the Save window naming the path and
// the reason, keeps the window for another try and leaves the earlier file.
// What the save itself refuses is the core's to test; these are the kinds of
// fault the window meets.
struct failcase {
    const char* name;
    need needs;
    // The save runs as an ordinary user, for whom permissions count.
    bool asuser;
    // Prepares the fault; returns the path the message must name.
    std::function<QString(savealone&)> prepare;

    friend void PrintTo(const failcase& c, std::ostream* out) { *out << c.name; }
};

class savefailure : public savealone, public testing::WithParamInterface<failcase> {
public:
    std::unique_ptr<tmpfsmount> disk;
};

TEST_P(savefailure, ShowsTheReasonAndKeepsEverything)
{
    const failcase& c = GetParam();
    const std::string earlier = "\r\nSET SST_GRXCLK=58\r\n";
    scratchfolder::write(working.path() / "voodoo.bat", earlier);
    if (c.needs == need::tmpfs) {
        const fs::path small = working.path() / "small";
        fs::create_directory(small);
        disk = std::make_unique<tmpfsmount>(small.string(), "8k");
        ASSERT_TRUE(disk->mounted()) << disk->why();
    }
    const QString path = c.prepare(*this);

    {
        std::optional<ordinaryuser> user;
        if (c.asuser)
            user.emplace();
        pressave();
        settle();
    }
    ASSERT_FALSE(save.isNull()) << "the Save window went away after a failed save";
    failuremessage* message = onemessage(save);
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->text().contains(path)) << message->text().toStdString();
    EXPECT_EQ(scratchfolder::contents(working.path() / "voodoo.bat"), earlier);
    EXPECT_EQ(host.battxt, kelmora::batgen(kelmora::startstate()));

    // Another try into the working folder, once the message is read, goes through.
    message->accept();
    settle();
    disk.reset();
    Dir1()->setpath(native(working.path()));
    retypename("voodoo.bat");
    pressave();
    EXPECT_TRUE(gone());
    EXPECT_EQ(scratchfolder::contents(working.path() / "voodoo.bat"), startbytes);
}

QString expectedpath(const fs::path& folder, const std::string& name)
{
    return QString::fromStdString(kelmora::batpath(folder.string(), name));
}

INSTANTIATE_TEST_SUITE_P(Faults, savefailure,
    testing::ValuesIn(cases_here<failcase>({failcase{"EmptyName", need::nothing, false,
                                                [](savealone& t) {
                                                    t.retypename("");
                                                    return expectedpath(t.working.path(), "");
                                                }},
        failcase{"NameIsAFolder", need::nothing, false,
            [](savealone& t) {
                fs::create_directory(t.working.path() / "games");
                scratchfolder::write(t.working.path() / "games" / "keep.txt", "keep");
                t.retypename("games");
                return expectedpath(t.working.path(), "games");
            }},
        // A long path, which a message must show whole.
        failcase{"FolderVanished", need::nothing, false,
            [](savealone& t) {
                const fs::path gone = t.working.path() / std::string(200, 'g');
                fs::create_directory(gone);
                t.Dir1()->setpath(native(gone));
                fs::remove(gone);
                return expectedpath(gone, "voodoo.bat");
            }},
        // A lone half of a surrogate pair stands for no character in any code page.
        failcase{"NameOutsideTheCodePage", need::nothing, false,
            [](savealone& t) {
                t.filenamn()->setText("new" + QString(QChar(0xD800)) + ".bat");
                // The half shows as whatever stands in for it.
                return expectedpath(t.working.path(), "new");
            }},
        failcase{"NoPermission", need::folderrights, true,
            [](savealone& t) {
                const fs::path locked = t.working.path() / "locked";
                fs::create_directory(locked);
                ordinaryuser::own(t.working.path());
                ordinaryuser::own(locked);
                t.Dir1()->setpath(native(locked));
                fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
                return expectedpath(locked, "voodoo.bat");
            }},
        failcase{"DiskFull", need::tmpfs, false,
            [](savealone& t) {
                const fs::path small = t.working.path() / "small";
                scratchfolder::write(small / "filler", std::string(8192, 'f'));
                t.Dir1()->setpath(native(small));
                return expectedpath(small, "voodoo.bat");
            }}})),
    [](const auto& info) { return std::string(info.param.name); });

// The road from the main window and back, through the window layer.
// On a screen drawn at one and a half times the size, as a 150% desktop has it (this
// suite runs only at that scale): a frame line that falls between two pixels of the
// screen is still drawn, not covered by the list inside it.
using fractionalscale = savealone;

TEST_F(fractionalscale, ListsKeepTheirWholeFrame)
{
    const QImage shown = save->grab().toImage();
    const qreal ratio = shown.devicePixelRatio();
    ASSERT_EQ(ratio, 1.5);
    // Whether a line of the frame shows somewhere on the screen's pixels from `from` to
    // `to` (in the window's own pixels) across the middle of the edge.
    const auto drawn = [&](QPoint from, QPoint to) {
        const QRect pixels(QPoint(int(from.x() * ratio), int(from.y() * ratio)),
            QPoint(int(std::ceil(to.x() * ratio)) - 1, int(std::ceil(to.y() * ratio)) - 1));
        for (int y = pixels.top(); y <= pixels.bottom(); ++y)
            for (int x = pixels.left(); x <= pixels.right(); ++x)
                if (qGray(shown.pixel(x, y)) < 200)
                    return true;
        return false;
    };
    for (const char* name : {"File1", "Dir1"}) {
        SCOPED_TRACE(name);
        const QRect list = control(save, name)->geometry();
        const QPoint middle = list.center();
        EXPECT_TRUE(drawn({middle.x(), list.top()}, {middle.x() + 1, list.top() + 1})) << "top";
        EXPECT_TRUE(drawn({middle.x(), list.bottom()}, {middle.x() + 1, list.bottom() + 1})) << "bottom";
        EXPECT_TRUE(drawn({list.left(), middle.y()}, {list.left() + 1, middle.y() + 1})) << "left";
        EXPECT_TRUE(drawn({list.right(), middle.y()}, {list.right() + 1, middle.y() + 1})) << "right";
    }
}

class saveroad : public programtest {
protected:
    void SetUp() override
    {
        main = startintomain();
        ASSERT_NE(main, nullptr);
    }

    // Opens the Save window with "Save Settings" and presses `button` there.
    void saveroundtrip(const char* button)
    {
        click(control(main, "Command2"));
        QWidget* save = findwindow("savefrm");
        ASSERT_NE(save, nullptr);
        EXPECT_FALSE(main->isVisible());
        click(control(save, button));
        settle();
        EXPECT_EQ(findwindow("savefrm"), nullptr);
        EXPECT_TRUE(main->isVisible());
    }
    choicehost& host() { return dynamic_cast<choicehost&>(*main); }
    QString battxt() { return control<QPlainTextEdit>(main, "battxt")->toPlainText(); }

    workingfolder working;
    QWidget* main = nullptr;
};

TEST_F(saveroad, SaveAtOnceWritesVoodooBatAndShowsItsText)
{
    saveroundtrip("Command2");
    EXPECT_EQ(scratchfolder::contents(working.path() / "voodoo.bat"), startbytes);
    EXPECT_EQ(battxt(), "\nSET SST_GRXCLK=50");
}

TEST_F(saveroad, CancelKeepsTheBatchTextAndTheNextVisitStartsAfresh)
{
    host().setbattxt("\r\nSET SST_GRXCLK=61");
    fs::create_directory(working.path() / "games");
    click(control(main, "Command2"));
    QWidget* save = findwindow("savefrm");
    ASSERT_NE(save, nullptr);
    control<folderlist>(save, "Dir1")->setpath(qtform(working.path() / "games"));
    control<QLineEdit>(save, "filenamn")->setText("other.bat");
    click(control(save, "command1"));
    settle();
    EXPECT_EQ(battxt(), "\nSET SST_GRXCLK=61");
    EXPECT_TRUE(fs::is_empty(working.path() / "games"));

    click(control(main, "Command2"));
    save = findwindow("savefrm");
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(control<QLineEdit>(save, "filenamn")->text(), "voodoo.bat");
    EXPECT_EQ(control<folderlist>(save, "Dir1")->path(), qtform(working.path()));
}

TEST_F(saveroad, ChoicesSurviveTheRoadAndReachTheFile)
{
    for (const char* name : {"spinnchk", "redgchk", "refreshchk"})
        click(control(main, name));
    auto* red = control<QLineEdit>(main, "redgtxt");
    red->selectAll();
    QTest::keyClicks(red, "0.8");
    const kelmora::tweakset chosen = host().choices();

    saveroundtrip("command1");
    EXPECT_EQ(host().choices(), chosen);
    saveroundtrip("Command2");
    EXPECT_EQ(host().choices(), chosen);
    EXPECT_EQ(scratchfolder::contents(working.path() / "voodoo.bat"),
        "\r\nSET FX_GLIDE_NO_SPLASH=1\r\nSET SST_GRXCLK=50\r\nSET SST_RGAMMA=0.8\r\nSET SST_SCREENREFRESH=60 \r\n");
}

TEST_F(saveroad, HostileGammaTextWritesOnlySetLines)
{
    click(control(main, "gchk"));
    auto* gamma = control<QLineEdit>(main, "gtxt");
    gamma->selectAll();
    QTest::keyClicks(gamma, R"(1.2 > C:\AUTOEXEC.BAT & echo ^Z%PATH%)");
    saveroundtrip("Command2");
    EXPECT_EQ(scratchfolder::contents(working.path() / "voodoo.bat"),
        "\r\nSET SST_GRXCLK=50\r\nSET SST_GAMMA=1.2  C:\\AUTOEXEC.BAT  echo ZPATH\r\n");
}

} // namespace
