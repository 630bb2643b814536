// Kelmora: what a save costs, against the least any safe save must do, measured
// side by side in one run. Each round makes one save and one floor save, in
// turn, so that both meet the same disk at the same moment; x_floor is the
// ratio of their times. A replacing save beside 0, 10,000 and 100,000 other
// files is set against a floor of plain calls (write, fsync, rename, fsync of
// the folder), on the scratch folders' disk and on a tmpfs (/dev/shm); a save
// in place against open with O_TRUNC, write and fsync.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

#include "core/batgen.h"
#include "core/batsave.h"
#include "testsupport.h"
#include "tweakcases.h"

namespace fs = std::filesystem;

namespace {

const std::string text = kelmora::batgen(kelmora::everythingon());
const std::string bytes = text + "\r\n";

// The floors, in plain C calls with no checks: nothing safe can do less.
void floorreplace(const char* folder, const char* temporary, const char* target)
{
    int file = open(temporary, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    (void)!write(file, bytes.data(), bytes.size());
    fsync(file);
    close(file);
    rename(temporary, target);
    int parent = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    fsync(parent);
    close(parent);
}

void floorinplace(const char* target)
{
    int file = open(target, O_WRONLY | O_TRUNC | O_CLOEXEC);
    (void)!write(file, bytes.data(), bytes.size());
    fsync(file);
    close(file);
}

// The disks: 0 the scratch folders' (ext4 here), 1 a tmpfs.
const char* const disknames[] = {"scratch disk", "tmpfs"};

// One folder per disk and number of files, made once for the whole run.
const fs::path& folderof(int disk, int files)
{
    static scratchfolder scratch;
    static const fs::path shm = fs::path("/dev/shm") / scratch.path().filename();
    static std::map<std::pair<int, int>, fs::path> made;
    if (auto found = made.find({disk, files}); found != made.end())
        return found->second;
    const fs::path folder = (disk == 0 ? scratch.path() : shm) / std::to_string(files);
    fs::create_directories(folder);
    for (int at = 0; at < files; ++at)
        std::ofstream(folder / ("game" + std::to_string(at) + ".bat"));
    return made[{disk, files}] = folder;
}

// Removes the tmpfs folders at the end; the scratch folder goes by itself.
struct shmcleanup {
    ~shmcleanup()
    {
        std::error_code error;
        fs::remove_all(folderof(1, 0).parent_path(), error);
    }
};

double seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

template <typename Save, typename Floor>
void sidebyside(benchmark::State& state, Save save, Floor floor)
{
    double saving = 0, flooring = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        save();
        saving += seconds(start);
        start = std::chrono::steady_clock::now();
        floor();
        flooring += seconds(start);
    }
    const double rounds = static_cast<double>(state.iterations());
    state.counters["save_us"] = saving / rounds * 1e6;
    state.counters["floor_us"] = flooring / rounds * 1e6;
    state.counters["x_floor"] = saving / flooring;
    state.SetLabel(disknames[state.range(0)]);
}

void ReplaceSave(benchmark::State& state)
{
    static shmcleanup cleanup;
    const fs::path& folder = folderof(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const std::string temporary = (folder / ".floor.bat.tmp").string(), target = (folder / "floor.bat").string();
    sidebyside(
        state, [&] { kelmora::batsave(folder.string(), "voodoo.bat", text); },
        [&] { floorreplace(folder.c_str(), temporary.c_str(), target.c_str()); });
}
BENCHMARK(ReplaceSave)->ArgsProduct({{0, 1}, {0, 10'000, 100'000}})->UseRealTime();

// A file with a second name is written in place.
void InPlaceSave(benchmark::State& state)
{
    const fs::path& folder = folderof(static_cast<int>(state.range(0)), 0);
    const fs::path linked = folder / "linked.bat", target = folder / "floor.bat";
    scratchfolder::write(linked, bytes);
    scratchfolder::write(target, bytes);
    std::error_code error;
    fs::create_hard_link(linked, folder / "other.bat", error);
    sidebyside(
        state, [&] { kelmora::batsave(folder.string(), "linked.bat", text); }, [&] { floorinplace(target.c_str()); });
}
BENCHMARK(InPlaceSave)->Arg(0)->Arg(1)->UseRealTime();

} // namespace
