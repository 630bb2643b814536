// Kelmora: which mounted volumes the Save window offers as drives, on real mounts.
#include <QDir>
#include <QStorageInfo>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "core/tweakset.h"
#include "testsupport.h"
#include "ui/controls/drivelist.h"
#include "ui/controls/folderlist.h"
#include "ui/layer/failuremessage.h"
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

QString root(const fs::path& mountpoint)
{
    return QString::fromStdString(mountpoint.string());
}

// A FUSE volume whose daemon never answers, as a hung sshfs or gvfs daemon would: the
// kernel holds every request for it until the daemon answers. Closing the device is the
// daemon going away: waiting requests and later ones fail with "not connected". Should the
// program wait for the volume after all, a watchdog closes the device after a while, so the
// test fails instead of hanging.
class hungfuse {
public:
    explicit hungfuse(const fs::path& at)
        : at_(at)
    {
        fs::create_directories(at);
        device_ = open("/dev/fuse", O_RDWR | O_CLOEXEC);
        // A container may leave the device out of its /dev: a node of this test's own, on the
        // private /run, stands in.
        if (device_ < 0 && errno == ENOENT && mknod("/run/fuse", S_IFCHR | 0600, makedev(10, 229)) == 0)
            device_ = open("/run/fuse", O_RDWR | O_CLOEXEC);
        if (device_ < 0) {
            why_ = std::string("cannot open /dev/fuse: ") + std::strerror(errno);
            return;
        }
        const std::string options = "fd=" + std::to_string(device_) + ",rootmode=40000,user_id=0,group_id=0";
        mounted_ = mount("kelmora", at.c_str(), "fuse.kelmora", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
        if (!mounted_) {
            why_ = std::string("cannot mount FUSE: ") + std::strerror(errno);
            return;
        }
        watchdog_ = std::thread([this] {
            std::unique_lock lock(mutex_);
            if (!done_.wait_for(lock, std::chrono::seconds(20), [this] { return ended_; }))
                closedevice();
        });
    }
    ~hungfuse()
    {
        if (watchdog_.joinable()) {
            {
                const std::lock_guard lock(mutex_);
                ended_ = true;
            }
            done_.notify_one();
            watchdog_.join();
        }
        closedevice();
        if (mounted_)
            umount2(at_.c_str(), MNT_DETACH);
    }
    hungfuse(const hungfuse&) = delete;
    hungfuse& operator=(const hungfuse&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& why() const { return why_; }
    // The daemon goes away.
    void end()
    {
        const std::lock_guard lock(mutex_);
        closedevice();
    }
    // True while nobody has answered for the volume.
    bool hung()
    {
        const std::lock_guard lock(mutex_);
        return device_ >= 0;
    }

private:
    void closedevice()
    {
        if (device_ >= 0)
            close(device_);
        device_ = -1;
    }

    fs::path at_;
    std::string why_;
    bool mounted_ = false;
    int device_ = -1;
    std::mutex mutex_;
    std::condition_variable done_;
    bool ended_ = false;
    std::thread watchdog_;
};

// The Save window needs choices only to save, which these tests never do.
class nohost : public choicehost {
public:
    kelmora::tweakset choices() const override { return kelmora::startstate(); }
    const kelmora::document* opened() const override { return nullptr; }
    void setbattxt(const std::string&) override {}
};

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
    void TearDown() override { QDir::setCurrent(QString::fromStdString(started.string())); }

    // Mounts a small tmpfs on `mountpoint`, made first; unmounted when the test ends.
    void mounttmpfs(const fs::path& mountpoint)
    {
        fs::create_directories(mountpoint);
        tmpfs.push_back(std::make_unique<tmpfsmount>(mountpoint.string(), "64k"));
        ASSERT_TRUE(tmpfs.back()->mounted()) << tmpfs.back()->why();
    }
    // Binds a folder of the scratch folder's disk on `mountpoint`, made first: a disk that
    // is no tmpfs.
    void mountdisk(const fs::path& mountpoint)
    {
        fs::create_directories(mountpoint);
        const fs::path disk = scratch.path() / ("disk" + std::to_string(bound.size()));
        fs::create_directory(disk);
        bound.push_back(std::make_unique<bindmount>(disk, mountpoint));
        ASSERT_TRUE(bound.back()->mounted()) << bound.back()->why();
    }

    fs::path started = fs::current_path();
    scratchfolder scratch;
    std::vector<std::unique_ptr<tmpfsmount>> tmpfs;
    std::vector<std::unique_ptr<bindmount>> bound;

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
    EXPECT_EQ(roots(drives).contains(root(mountpoint)), GetParam().offered) << roots(drives).join(' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(places, drivesat,
    testing::ValuesIn(cases_here<placecase>({placecase{"MediaOfAUser", "/media/someone/STICK", volume::tmpfs, true},
        placecase{"UdisksMediaOfAUser", "/run/media/someone/CARD", volume::tmpfs, true},
        placecase{"Mnt", "/mnt/disk", volume::tmpfs, true},
        placecase{"RunUser", "/run/user/1000", volume::tmpfs, false},
        placecase{"RunLock", "/run/lock", volume::tmpfs, false},
        placecase{"DiskUnderRunUser", "/run/user/1000/doc", volume::disk, false},
        placecase{"DiskUnderRun", "/run/credentials", volume::disk, false}})),
    [](const testing::TestParamInfo<placecase>& info) { return std::string(info.param.name); });

TEST_HERE(mountedvolumes, ADiskElsewhereIsOfferedButTmpfsIsNot, need::tmpfs)
{
    mountdisk(scratch.path() / "games");
    mounttmpfs(scratch.path() / "ram");
    const QStringList offered = roots(drivelist());
    EXPECT_TRUE(offered.contains(root(scratch.path() / "games")));
    EXPECT_FALSE(offered.contains(root(scratch.path() / "ram")));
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
    EXPECT_FALSE(roots(drivelist()).contains(root(hosts)));
}

// Even on a drive of a kind never offered, the working folder's drive is there, and chosen.
TEST_HERE(mountedvolumes, TheWorkingFoldersDriveIsListedAndChosenWhateverItsKind, need::tmpfs)
{
    const fs::path ram = scratch.path() / "ram";
    mounttmpfs(ram);
    fs::create_directory(ram / "games");
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString((ram / "games").string())));
    const drivelist drives;
    EXPECT_EQ(drives.drive(), root(ram));
    EXPECT_EQ(drives.drivefolder(), QString::fromStdString((ram / "games").string()));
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
    const int dead = drives->findData(root(share));
    ASSERT_GE(dead, 0) << roots(*drives).join(' ').toStdString();
    const int shown = drives->currentIndex();
    const QString folder = folders->path();

    drives->setCurrentIndex(dead);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !save.findChildren<failuremessage*>().isEmpty(); }));
    EXPECT_EQ(volume.hung(), !GetParam().daemongone) << "the window waited for the volume";
    failuremessage* message = save.findChild<failuremessage*>();
    EXPECT_TRUE(message->text().contains("cannot read the drive " + root(share))) << message->text().toStdString();
    EXPECT_TRUE(message->text().contains(QString::fromStdString(GetParam().reason))) << message->text().toStdString();
    EXPECT_EQ(drives->currentIndex(), shown);
    EXPECT_EQ(folders->path(), folder);
    message->accept();
}

INSTANTIATE_TEST_SUITE_P(volumes, deadvolume,
    testing::ValuesIn(cases_here<deadcase>({deadcase{"Hung", false, "it does not answer"},
        deadcase{"DaemonGone", true, std::generic_category().message(ENOTCONN)}})),
    [](const testing::TestParamInfo<deadcase>& info) { return std::string(info.param.name); });

} // namespace
