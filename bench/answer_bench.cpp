// Kelmora: how long the Save window goes without answering while a share never answers, as
// the working folder, opened in the folder list and picked in the drive list. A window must
// answer within a tenth of a second: x_tenth is the longest time it did not, over 100 ms
// (below 1 is within), and x_answering the same time over that of a folder that answers,
// measured in the same run. Needs root (a FUSE volume in mounts of this process alone).
#include <benchmark/benchmark.h>

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <filesystem>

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

namespace fs = std::filesystem;

namespace {

// The longest time between two turns of the window's event loop while `steps` run, each
// step given the time a drive may take and then some.
template <typename Steps>
double longestwait(Steps steps)
{
    QElapsedTimer since;
    double longest = 0;
    QTimer tick;
    tick.setInterval(5);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longest = std::max(longest, static_cast<double>(since.nsecsElapsed()) / 1e6);
        since.restart();
    });
    since.start();
    tick.start();
    steps([](int ms) {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    });
    return std::max(longest, static_cast<double>(since.nsecsElapsed()) / 1e6);
}

// The window opens on `working`, then the folder list opens `opened`, then the drive list picks
// the drive that holds it.
double saveroad(const fs::path& working, const fs::path& opened)
{
    QDir::setCurrent(qtform(working));
    return longestwait([&](auto spin) {
        nohost host;
        savefrm save(host);
        save.show();
        spin(3500);
        save.findChild<folderlist*>("Dir1")->setpath(qtform(opened));
        spin(3500);
        auto* drives = save.findChild<drivelist*>("Drive1");
        drives->setCurrentIndex(drives->findData(qtform(opened)));
        spin(3500);
        for (failuremessage* message : save.findChildren<failuremessage*>())
            message->accept();
    });
}

void HungShare(benchmark::State& state)
{
    if (const std::string why = privatemounts(); !why.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    static tmpfsmount media("/media", "1m");
    scratchfolder answering;
    const fs::path share = "/media/SHARE";
    fs::create_directories(answering.path() / "games");
    for (auto _ : state) {
        const double answeringms = saveroad(answering.path(), answering.path() / "games");
        hungfuse volume(share);
        if (!volume.enter()) {
            state.SkipWithError("cannot enter the FUSE volume");
            return;
        }
        const double hungms = saveroad(share, share);
        state.counters["longest_ms"] = hungms;
        state.counters["x_tenth"] = hungms / 100;
        state.counters["x_answering"] = answeringms > 0 ? hungms / answeringms : 0;
        QDir::setCurrent(qtform(answering.path()));
    }
}
BENCHMARK(HungShare)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
