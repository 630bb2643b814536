// Kelmora: which mounted volumes the Save window offers as drives, on real mounts.
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QStorageInfo>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include "core/tweakset.h"
#include "hungfuse.h"
#include "nohost.h"
#include "testsupport.h"
#include "ui/controls/drivelist.h"
#include "ui/controls/folderlist.h"
#include "ui/layer/failuremessage.h"
#include "ui/platform/nativepath.h"
#include "ui/windows/choicehost.h"
#include "ui/windows/savefrm.h"
#include "uitest.h"

namespace fs = std::filesystem;

namespace {

QStringList roots(const drivelist& drives)
{
    QStringList found;
    for (int row = 0; row < drives.count(); ++row)
        found << drives.itemData(row).toString();
    return found;
}

// Every mount of these tests lives in a mount namespace of this process alone, over empty
// stand-ins for the places desktops and the system mount into: nothing is seen outside, and
// nothing outlives the process, even when a test fails halfway.
class mountedvolumes : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (why_ = privatemounts(); !why_.empty())
            return;
        for (const char* place : {"/media", "/run", "/mnt"}) {
            fs::create_directories(place);
            places_.push_back(std::make_unique<tmpfsmount>(place, "1m"));
            if (!places_.back()->mounted())
                why_ = places_.back()->why();
        }
    }
    static void TearDownTestSuite()
    {
        while (!places_.empty())
            places_.pop_back();
    }

    void SetUp() override { ASSERT_TRUE(why_.empty()) << why_; }
    void TearDown() override { QDir::setCurrent(qtform(started)); }

    // Mounts a small tmpfs on `mountpoint`, made first; unmounted when the test ends.
    void mounttmpfs(const fs::path& mountpoint)
    {
        fs::create_directories(mountpoint);
        tmpfs.push_back(std::make_unique<tmpfsmount>(mountpoint.string(), "64k"));
        ASSERT_TRUE(tmpfs.back()->mounted()) << tmpfs.back()->why();
    }
    // Binds a folder of the scratch folder's disk on `mountpoint`, made first: a disk that
    // is no tmpfs.
    // Mounts a small disk of its own on `mountpoint`, made first: a file system of a disk's kind whatever the
    // scratch folder's is (a tmpfs /tmp, as Debian 13 has it).
    void mountdisk(const fs::path& mountpoint)
    {
        fs::create_directories(mountpoint);
        const fs::path image = scratch.path() / ("disk" + std::to_string(disks.size()) + ".img");
        disks.push_back(std::make_unique<ext2disk>(image, mountpoint, 1024 * 1024, 1024));
        ASSERT_TRUE(disks.back()->mounted()) << disks.back()->why();
    }

    fs::path started = fs::current_path();
    scratchfolder scratch;
    std::vector<std::unique_ptr<tmpfsmount>> tmpfs;
    std::vector<std::unique_ptr<ext2disk>> disks;

private:
    static inline std::string why_;
    static inline std::vector<std::unique_ptr<tmpfsmount>> places_;
};

enum class volume { tmpfs, disk };

struct placecase {
    const char* name;
    const char* mountpoint;
    volume kind;
    bool offered;
    need needs = need::tmpfs;
};

void PrintTo(const placecase& row, std::ostream* out)
{
    *out << row.mountpoint;
}

class drivesat : public mountedvolumes, public testing::WithParamInterface<placecase> {};
// Without mounts of its own, every case is left out.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(drivesat);

// Sticks and cards where desktops mount them are offered, though tmpfs elsewhere is not:
// the place decides before the file system does. Under /run, not even a disk is offered.
TEST_P(drivesat, AMountedVolume)
{
    const fs::path mountpoint = GetParam().mountpoint;
    if (GetParam().kind == volume::tmpfs)
        mounttmpfs(mountpoint);
    else
        mountdisk(mountpoint);
    const drivelist drives;
    EXPECT_EQ(roots(drives).contains(qtform(mountpoint)), GetParam().offered) << roots(drives).join(' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(places, drivesat,
    testing::ValuesIn(cases_here<placecase>({placecase{"MediaOfAUser", "/media/someone/STICK", volume::tmpfs, true},
        placecase{"UdisksMediaOfAUser", "/run/media/someone/CARD", volume::tmpfs, true},
        placecase{"Mnt", "/mnt/disk", volume::tmpfs, true},
        placecase{"RunUser", "/run/user/1000", volume::tmpfs, false},
        placecase{"RunLock", "/run/lock", volume::tmpfs, false},
        placecase{"DiskUnderRunUser", "/run/user/1000/doc", volume::disk, false, need::loopdisk},
        placecase{"DiskUnderRun", "/run/credentials", volume::disk, false, need::loopdisk}})),
    [](const testing::TestParamInfo<placecase>& info) { return std::string(info.param.name); });

TEST_HERE(mountedvolumes, ADiskElsewhereIsOfferedButTmpfsIsNot, need::tmpfs, need::loopdisk)
{
    mountdisk(scratch.path() / "games");
    mounttmpfs(scratch.path() / "ram");
    const QStringList offered = roots(drivelist());
    EXPECT_TRUE(offered.contains(qtform(scratch.path() / "games")));
    EXPECT_FALSE(offered.contains(qtform(scratch.path() / "ram")));
}

TEST_HERE(mountedvolumes, TheSystemsOwnMountsAreNotOffered, need::tmpfs)
{
    for (const QString& offered : roots(drivelist())) {
        for (const QString system : {"/proc", "/sys", "/dev", "/run"})
            EXPECT_FALSE(offered == system || offered.startsWith(system + '/')) << offered.toStdString();
    }
}

// A container's files bound over other files are mount points, but no drives.
TEST_HERE(mountedvolumes, AFileBoundOverAFileIsNotOffered, need::tmpfs)
{
    const fs::path hosts = "/mnt/hosts";
    scratchfolder::write(scratch.path() / "hosts", "127.0.0.1 localhost\n");
    scratchfolder::write(hosts, "");
    const bindmount file(scratch.path() / "hosts", hosts);
    ASSERT_TRUE(file.mounted()) << file.why();
    EXPECT_FALSE(roots(drivelist()).contains(qtform(hosts)));
}

// Even on a drive of a kind never offered, the working folder's drive is there, and chosen.
TEST_HERE(mountedvolumes, TheWorkingFoldersDriveIsListedAndChosenWhateverItsKind, need::tmpfs)
{
    const fs::path ram = scratch.path() / "ram";
    mounttmpfs(ram);
    fs::create_directory(ram / "games");
    ASSERT_TRUE(QDir::setCurrent(qtform(ram / "games")));
    const drivelist drives;
    EXPECT_EQ(drives.drive(), qtform(ram));
    EXPECT_EQ(drives.drivefolder(), qtform(ram / "games"));
}

TEST_HERE(mountedvolumes, TheRootComesFirstThenTheMediaByPath, need::tmpfs)
{
    mounttmpfs("/run/media/someone/CARD");
    mounttmpfs("/media/someone/STICK");
    const QStringList offered = roots(drivelist());
    ASSERT_FALSE(offered.isEmpty());
    EXPECT_EQ(offered.front(), "/");
    EXPECT_LT(offered.indexOf("/media/someone/STICK"), offered.indexOf("/run/media/someone/CARD"));
}

// "Save Settings" with a volume that never answers: the window opens at once and offers
// it; picked, it is told as a drive that cannot be read, and the drive and folder shown
// before stay. A volume whose daemon has gone is told with the system's reason.
struct deadcase {
    const char* name;
    bool daemongone;
    std::string reason;
    need needs = need::tmpfs;
};

void PrintTo(const deadcase& row, std::ostream* out)
{
    *out << row.name;
}

class deadvolume : public mountedvolumes, public testing::WithParamInterface<deadcase> {};
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(deadvolume);

TEST_P(deadvolume, SaveSettingsGoesOnAndPickingItSaysSo)
{
    const fs::path share = "/media/someone/SHARE";
    hungfuse volume(share);
    ASSERT_TRUE(volume.mounted()) << volume.why();
    if (GetParam().daemongone)
        volume.end();
    nohost host;
    savefrm save(host);
    save.show();
    ASSERT_TRUE(hascontrols(&save, {"Drive1", "Dir1"}));
    auto* drives = save.findChild<drivelist*>("Drive1");
    auto* folders = save.findChild<folderlist*>("Dir1");
    EXPECT_EQ(volume.hung(), !GetParam().daemongone) << "the window waited for the volume";
    const int dead = drives->findData(qtform(share));
    ASSERT_GE(dead, 0) << roots(*drives).join(' ').toStdString();
    const int shown = drives->currentIndex();
    const QString folder = folders->path();

    drives->setCurrentIndex(dead);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !save.findChildren<failuremessage*>().isEmpty(); }));
    EXPECT_EQ(volume.hung(), !GetParam().daemongone) << "the window waited for the volume";
    failuremessage* message = save.findChild<failuremessage*>();
    EXPECT_TRUE(message->text().contains("cannot read the drive " + qtform(share))) << message->text().toStdString();
    EXPECT_TRUE(message->text().contains(QString::fromStdString(GetParam().reason))) << message->text().toStdString();
    EXPECT_EQ(drives->currentIndex(), shown);
    EXPECT_EQ(folders->path(), folder);
    message->accept();
}

INSTANTIATE_TEST_SUITE_P(volumes, deadvolume,
    testing::ValuesIn(cases_here<deadcase>({deadcase{"Hung", false, "it does not answer"},
        deadcase{"DaemonGone", true, std::generic_category().message(ENOTCONN)}})),
    [](const testing::TestParamInfo<deadcase>& info) { return std::string(info.param.name); });

// The kernel's own file systems, mounted where a chroot or a container has them, here
// where a user's disks go: the type decides before the place does.
TEST_HERE(mountedvolumes, TheKernelsFileSystemsAreNeverOffered, need::tmpfs)
{
    const fs::path chroot = "/mnt/chroot";
    struct kernelmount {
        const char* at;
        const char* type;
        const char* options;
    };
    const kernelmount mounts[] = {{"proc", "proc", nullptr}, {"sys", "sysfs", nullptr}, {"dev", "devtmpfs", nullptr},
        {"dev/pts", "devpts", "newinstance"}, {"cgroup", "cgroup2", nullptr}};
    std::vector<fs::path> made;
    for (const kernelmount& m : mounts) {
        fs::create_directories(chroot / m.at);
        ASSERT_EQ(mount(m.type, (chroot / m.at).c_str(), m.type, 0, m.options), 0)
            << m.type << ": " << std::generic_category().message(errno);
        made.push_back(chroot / m.at);
    }
    const QStringList offered = roots(drivelist());
    for (auto at = made.rbegin(); at != made.rend(); ++at) {
        EXPECT_FALSE(offered.contains(qtform(*at))) << at->string();
        umount2(at->c_str(), MNT_DETACH);
    }
}

// Run in a chroot whose / is no mount of its own, where the table of mounts shows only what is
// mounted inside it: the root is the working folder's drive, listed and chosen.
class chrooted {
public:
    explicit chrooted(const fs::path& at)
        : before_(open("/", O_DIRECTORY | O_CLOEXEC))
    {
        entered_ = before_ >= 0 && chroot(at.c_str()) == 0;
    }
    ~chrooted()
    {
        if (entered_ && (fchdir(before_) != 0 || chroot(".") != 0))
            std::abort();
        close(before_);
    }
    chrooted(const chrooted&) = delete;
    chrooted& operator=(const chrooted&) = delete;
    bool entered() const { return entered_; }

private:
    int before_;
    bool entered_ = false;
};

TEST_HERE(mountedvolumes, InAChrootTheRootHoldsTheWorkingFolder, need::tmpfs)
{
    const fs::path inside = scratch.path() / "root";
    fs::create_directories(inside / "home" / "someone");
    fs::create_directories(inside / "proc");
    fs::create_directories(inside / "mnt" / "stick");
    ASSERT_EQ(mount("proc", (inside / "proc").c_str(), "proc", 0, nullptr), 0);
    mounttmpfs(inside / "mnt" / "stick");
    {
        const chrooted jail(inside);
        ASSERT_TRUE(jail.entered()) << std::generic_category().message(errno);
        ASSERT_EQ(chdir("/home/someone"), 0);
        const drivelist drives;
        EXPECT_EQ(roots(drives), QStringList({"/", "/mnt/stick"}));
        EXPECT_EQ(drives.drive(), "/");
        EXPECT_EQ(drives.drivefolder(), "/home/someone");
    }
    umount2((inside / "proc").c_str(), MNT_DETACH);
}

// A batch file on a drive of a kind never offered: the Save window opens on its folder, and
// on that drive.
TEST_HERE(mountedvolumes, AFilesDriveIsListedAndChosenWhateverItsKind, need::tmpfs)
{
    const fs::path ram = scratch.path() / "ram";
    mounttmpfs(ram);
    scratchfolder::write(ram / "voodoo.bat", "\r\nSET SST_GRXCLK=50\r\n");
    nohost host;
    savefrm save(host, qtform(ram / "voodoo.bat"));
    auto* drives = save.findChild<drivelist*>("Drive1");
    ASSERT_NE(drives, nullptr);
    EXPECT_EQ(drives->drive(), qtform(ram));
    EXPECT_EQ(save.findChild<folderlist*>("Dir1")->path(), qtform(ram));
}

// A share that never answers, as the working folder and opened in the folder list: the
// window never waits for it (the volume is still hung when each step returns), tells it once
// it has had the time a drive may take, goes to a folder that answers, and asks the share
// nothing more while it is open, the folder list and the drive list alike.
class hungshare : public mountedvolumes {
protected:
    void SetUp() override
    {
        mountedvolumes::SetUp();
        ASSERT_TRUE(volume.mounted()) << volume.why();
    }
    failuremessage* awaitmessage(QWidget* window, int count = 1)
    {
        if (!QTest::qWaitFor([&] { return window->findChildren<failuremessage*>().size() >= count; }, 10000))
            return nullptr;
        return window->findChildren<failuremessage*>().back();
    }

    const fs::path share = "/media/someone/SHARE";
    hungfuse volume{share};
    nohost host;
};

TEST_HERE(hungshare, AsTheWorkingFolder, need::tmpfs)
{
    ASSERT_TRUE(volume.enter()) << std::generic_category().message(errno);
    savefrm save(host);
    save.show();
    EXPECT_TRUE(volume.hung()) << "the window waited for the share";
    auto* folders = save.findChild<folderlist*>("Dir1");
    auto* drives = save.findChild<drivelist*>("Drive1");
    EXPECT_TRUE(folders->waiting());

    failuremessage* message = awaitmessage(&save);
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(volume.hung()) << "the window waited for the share";
    EXPECT_TRUE(message->text().contains("Kelmora cannot open the working folder " + qtform(share)))
        << message->text().toStdString();
    EXPECT_TRUE(message->text().contains("it does not answer")) << message->text().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return folders->path() == "/"; }));
    EXPECT_EQ(drives->drive(), "/");

    // Not asked again: told at once.
    folders->setpath(qtform(share));
    EXPECT_EQ(save.findChildren<failuremessage*>().size(), 2);
    EXPECT_TRUE(save.findChildren<failuremessage*>().back()->text().contains("did not answer before"));
    EXPECT_EQ(folders->path(), "/");
    drives->setCurrentIndex(drives->findData(qtform(share)));
    EXPECT_EQ(save.findChildren<failuremessage*>().size(), 3);
    EXPECT_EQ(drives->drive(), "/");
    EXPECT_TRUE(volume.hung()) << "the window waited for the share";
}

TEST_HERE(hungshare, OpenedInTheFolderList, need::tmpfs)
{
    ASSERT_EQ(chdir(scratch.path().c_str()), 0);
    savefrm save(host);
    save.show();
    auto* folders = save.findChild<folderlist*>("Dir1");
    ASSERT_EQ(folders->path(), qtform(scratch.path()));
    folders->setpath(qtform(share));
    EXPECT_TRUE(volume.hung()) << "the window waited for the share";
    EXPECT_EQ(folders->path(), qtform(scratch.path()));

    failuremessage* message = awaitmessage(&save);
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->text().contains("Kelmora cannot open " + qtform(share))) << message->text().toStdString();
    EXPECT_TRUE(message->text().contains("it does not answer")) << message->text().toStdString();
    EXPECT_EQ(folders->path(), qtform(scratch.path()));
    folders->setpath(qtform(share / "games"));
    EXPECT_EQ(save.findChildren<failuremessage*>().size(), 2);
    EXPECT_TRUE(volume.hung()) << "the window waited for the share";
}

// A share that answered when the Save window opened and stops before Save is pressed: the
// window answers the event loop within a tenth of a second throughout, hears no second Save
// while the first waits, tells it once the write has had a drive's time, keeps the window, its
// folder and its name, and tells a later Save there at once.
TEST_HERE(mountedvolumes, ShareThatStopsBeforeSave, need::tmpfs)
{
    class recordinghost : public nohost {
    public:
        void written(const QString& file) override { told = file; }
        QString told;
    } host;
    const fs::path share = "/media/someone/SHARE";
    fs::create_directories(share);
    savefrm save(host, qtform(share / "voodoo.bat"));
    save.show();
    auto* folders = save.findChild<folderlist*>("Dir1");
    ASSERT_EQ(folders->path(), qtform(share));
    hungfuse volume(share);
    ASSERT_TRUE(volume.mounted()) << volume.why();

    QElapsedTimer clock;
    qint64 longest = 0;
    QTimer ping;
    ping.setInterval(10);
    QObject::connect(&ping, &QTimer::timeout, [&] { longest = std::max(longest, clock.restart()); });
    clock.start();
    ping.start();
    auto* command2 = save.findChild<QPushButton*>("Command2");
    QElapsedTimer told;
    told.start();
    click(command2);
    click(command2);
    longest = std::max(longest, clock.elapsed());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !save.findChildren<failuremessage*>().isEmpty(); }, 10000));
    // The limit's timer may run a little early; a write given up at once would be told at once.
    EXPECT_GT(told.elapsed(), answertime.count() / 2) << "the write was given up before its time";
    ping.stop();
    EXPECT_LT(longest, 100) << "the window did not answer for " << longest << " ms";
    EXPECT_TRUE(volume.hung()) << "the window waited for the share";

    ASSERT_EQ(save.findChildren<failuremessage*>().size(), 1) << "a second Save was heard while the first waited";
    failuremessage* message = save.findChild<failuremessage*>();
    const QString path = qtform(share / "voodoo.bat");
    EXPECT_TRUE(
        message->text().contains(path + ": it does not answer; Kelmora cannot tell whether the file was written"))
        << message->text().toStdString();
    EXPECT_TRUE(save.isVisible());
    EXPECT_TRUE(host.told.isEmpty());
    EXPECT_EQ(folders->path(), qtform(share));
    EXPECT_EQ(save.findChild<QLineEdit*>("filenamn")->text(), "voodoo.bat");
    message->accept();

    // Not asked again: told at once.
    click(command2);
    ASSERT_EQ(save.findChildren<failuremessage*>().size(), 2);
    EXPECT_TRUE(save.findChildren<failuremessage*>().back()->text().contains(
        path + ": the drive " + qtform(share) + " did not answer before"))
        << save.findChildren<failuremessage*>().back()->text().toStdString();
}

// Opened again and again while it waits, as Enter held on it opens it: the wait goes on and is
// not started anew, so the share is told once it has had its time, while the presses go on.
TEST_HERE(hungshare, OpenedAgainWhileItWaits, need::tmpfs)
{
    ASSERT_EQ(chdir(scratch.path().c_str()), 0);
    savefrm save(host);
    save.show();
    auto* folders = save.findChild<folderlist*>("Dir1");
    for (QDeadlineTimer pressing(3 * answertime); save.findChildren<failuremessage*>().isEmpty();) {
        ASSERT_FALSE(pressing.hasExpired()) << "the share was never told";
        folders->setpath(qtform(share));
        QTest::qWait(100);
    }
    EXPECT_TRUE(save.findChildren<failuremessage*>().front()->text().contains("it does not answer"));
    EXPECT_EQ(folders->path(), qtform(scratch.path()));
    EXPECT_TRUE(volume.hung()) << "the window waited for the share";
}

} // namespace
