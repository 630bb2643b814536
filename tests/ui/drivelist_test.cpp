// Kelmora: which mounted volumes the Save window offers as drives, on real mounts.
#include <gtest/gtest.h>

#include <QDir>
#include <QStorageInfo>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include "testsupport.h"
#include "ui/drivelist.h"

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

// Every mount of these tests lives in a mount namespace of this process alone, over empty
// stand-ins for the places desktops and the system mount into: nothing is seen outside, and
// nothing outlives the process, even when a test fails halfway.
class mountedvolumes : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (geteuid() != 0) {
            why_ = "mounting a volume needs root";
            return;
        }
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            why_ = "cannot have mounts of this process alone";
            return;
        }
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

    void SetUp() override
    {
        if (!why_.empty())
            GTEST_SKIP() << why_;
    }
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
};

void PrintTo(const placecase& row, std::ostream* out)
{
    *out << row.mountpoint;
}

class drivesat : public mountedvolumes, public testing::WithParamInterface<placecase> {};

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
    testing::Values(
        placecase{"MediaOfAUser",       "/media/someone/STICK",     volume::tmpfs, true},
        placecase{"UdisksMediaOfAUser", "/run/media/someone/CARD",  volume::tmpfs, true},
        placecase{"Mnt",                "/mnt/disk",                volume::tmpfs, true},
        placecase{"RunUser",            "/run/user/1000",           volume::tmpfs, false},
        placecase{"RunLock",            "/run/lock",                volume::tmpfs, false},
        placecase{"DiskUnderRunUser",   "/run/user/1000/doc",       volume::disk,  false},
        placecase{"DiskUnderRun",       "/run/credentials",         volume::disk,  false}),
    [](const testing::TestParamInfo<placecase>& info) { return std::string(info.param.name); });

TEST_F(mountedvolumes, ADiskElsewhereIsOfferedButTmpfsIsNot)
{
    mountdisk(scratch.path() / "games");
    mounttmpfs(scratch.path() / "ram");
    const QStringList offered = roots(drivelist());
    EXPECT_TRUE(offered.contains(root(scratch.path() / "games")));
    EXPECT_FALSE(offered.contains(root(scratch.path() / "ram")));
}

TEST_F(mountedvolumes, TheSystemsOwnMountsAreNotOffered)
{
    for (const QString& offered : roots(drivelist())) {
        for (const QString system : {"/proc", "/sys", "/dev", "/run"})
            EXPECT_FALSE(offered == system || offered.startsWith(system + '/')) << offered.toStdString();
    }
}

// A container's files bound over other files are mount points, but no drives.
TEST_F(mountedvolumes, AFileBoundOverAFileIsNotOffered)
{
    const fs::path hosts = "/mnt/hosts";
    scratchfolder::write(scratch.path() / "hosts", "127.0.0.1 localhost\n");
    scratchfolder::write(hosts, "");
    const bindmount file(scratch.path() / "hosts", hosts);
    ASSERT_TRUE(file.mounted()) << file.why();
    EXPECT_FALSE(roots(drivelist()).contains(root(hosts)));
}

// Even on a drive of a kind never offered, the working folder's drive is there, and chosen.
TEST_F(mountedvolumes, TheWorkingFoldersDriveIsListedAndChosenWhateverItsKind)
{
    const fs::path ram = scratch.path() / "ram";
    mounttmpfs(ram);
    fs::create_directory(ram / "games");
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString((ram / "games").string())));
    const drivelist drives;
    EXPECT_EQ(drives.drive(), root(ram));
    EXPECT_EQ(drives.drivefolder(), QString::fromStdString((ram / "games").string()));
}

TEST_F(mountedvolumes, TheRootComesFirstThenTheMediaByPath)
{
    mounttmpfs("/run/media/someone/CARD");
    mounttmpfs("/media/someone/STICK");
    const QStringList offered = roots(drivelist());
    ASSERT_FALSE(offered.isEmpty());
    EXPECT_EQ(offered.front(), "/");
    EXPECT_LT(offered.indexOf("/media/someone/STICK"), offered.indexOf("/run/media/someone/CARD"));
}

} // namespace
