// Kelmora: how long the Save window's lists take to open a folder of many
// files, on the real list widgets (offscreen). Read the figures against the
// empty folder of the same run: over_empty_ms is the time a folder adds to
// opening an empty one, x_empty the ratio.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "testsupport.h"
#include "ui/controls/filelist.h"
#include "ui/controls/folderlist.h"
#include "ui/platform/nativepath.h"

namespace fs = std::filesystem;

namespace {

const int sizes[] = {0, 10'000, 100'000};

// One folder per size, made once for the whole run, with names of the kinds
// the collation has to think about: digits of every length, case, extensions.
const fs::path& folderof(int files)
{
    static scratchfolder root;
    static std::map<int, fs::path> made;
    if (auto found = made.find(files); found != made.end())
        return found->second;
    const fs::path folder = root.path() / std::to_string(files);
    fs::create_directories(folder / "subfolder");
    const char* stems[] = {"save", "Voodoo ", "GLIDE_", "file0"};
    const char* tails[] = {".bat", ".TXT", ".dll", ""};
    for (int at = 0; at < files; ++at)
        std::ofstream(folder / (stems[at % 4] + std::to_string(at * 7919 % files) + tails[at / 4 % 4]));
    return made[files] = folder;
}

// The two lists as the Save window places and wires them.
struct savelists {
    savelists()
    {
        window.resize(451, 314);
        folders->setGeometry(248, 8, 193, 216);
        files->setGeometry(8, 40, 225, 214);
        QObject::connect(folders, &folderlist::pathchanged, files, [this] { files->shownames(folders->files()); });
        window.show();
    }
    // Opens `folder` and paints both lists, as the user would see them.
    void open(const fs::path& folder)
    {
        folders->setpath(qtform(folder));
        // A big folder is read away from the window: it shows once it has answered.
        while (folders->waiting())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        window.repaint();
    }

    QWidget window;
    folderlist* folders = new folderlist(&window);
    filelist* files = new filelist(&window);
};

// Milliseconds per opening, and the comparison with the empty folder measured
// before it in the same run.
void report(benchmark::State& state, double& emptyms, double totalms)
{
    const double ms = totalms / static_cast<double>(state.iterations());
    state.counters["ms"] = ms;
    if (state.range(0) == 0) {
        emptyms = ms;
        return;
    }
    state.counters["over_empty_ms"] = ms - emptyms;
    state.counters["x_empty"] = emptyms > 0 ? ms / emptyms : 0;
}

double elapsedms(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

// A fresh Save window's lists opening their first folder.
void FirstVisit(benchmark::State& state)
{
    static double emptyms = 0;
    const fs::path& folder = folderof(static_cast<int>(state.range(0)));
    double totalms = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto lists = std::make_unique<savelists>();
        lists->open(folder);
        totalms += elapsedms(start);
        state.PauseTiming();
        lists.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    report(state, emptyms, totalms);
}

// Lists that already show a folder of the same size opening it again: the old
// entries go and the new ones come.
void OpenAgain(benchmark::State& state)
{
    static double emptyms = 0;
    const fs::path& folder = folderof(static_cast<int>(state.range(0)));
    savelists lists;
    lists.open(folder);
    double totalms = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        lists.open(folder);
        totalms += elapsedms(start);
    }
    report(state, emptyms, totalms);
}

void sized(benchmark::internal::Benchmark* bench)
{
    for (int files : sizes)
        bench->Arg(files);
    bench->Unit(benchmark::kMillisecond)->UseRealTime();
}
BENCHMARK(FirstVisit)->Apply(sized);
BENCHMARK(OpenAgain)->Apply(sized);

} // namespace
