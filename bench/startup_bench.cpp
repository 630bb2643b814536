// Kelmora: how long a user waits at the start, in-process on the offscreen
// platform, each figure beside an empty Qt window built and painted in the
// same iteration: ms is the program's wait, empty_ms the empty window's, and
// x_empty the ratio.
//   AboutShown        from nothing to the About window painted
//   OkToMainPainted   from OK on the About window to the main window painted
//   OkBeforeAboutPainted   the same, with OK pressed before About painted, so
//                     that OK has to build the main window too
#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>

#include <chrono>
#include <memory>

#include "ui/windowlayer.h"

namespace {

using steady = std::chrono::steady_clock;

double msbetween(steady::time_point from, steady::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

QWidget* findwindow(const char* name)
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == name)
            return window;
    }
    return nullptr;
}

// Notes when a window and each of its controls last began to paint; the last
// control's paint is a small part of the whole.
class paintwatch : public QObject {
public:
    explicit paintwatch(QWidget* window)
    {
        window->installEventFilter(this);
        for (QWidget* control : window->findChildren<QWidget*>())
            control->installEventFilter(this);
    }

    // Runs the event loop until the window has painted; gives the time it did.
    steady::time_point waitforpaint()
    {
        while (!painted_)
            QCoreApplication::processEvents();
        return last_;
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            painted_ = true;
            last_ = steady::now();
        }
        return false;
    }

private:
    bool painted_ = false;
    steady::time_point last_;
};

double emptywindowms()
{
    const auto start = steady::now();
    QWidget window;
    window.resize(400, 366);
    window.show();
    const auto painted = paintwatch(&window).waitforpaint();
    return msbetween(start, painted);
}

void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void report(benchmark::State& state, double totalms, double emptyms)
{
    const auto runs = static_cast<double>(state.iterations());
    state.counters["ms"] = totalms / runs;
    state.counters["empty_ms"] = emptyms / runs;
    state.counters["x_empty"] = emptyms > 0 ? totalms / emptyms : 0;
}

// Runs `wait` on a fresh window layer once per iteration, beside an empty
// window; `wait` gives the milliseconds the user waited.
template <typename Wait>
void measure(benchmark::State& state, Wait wait)
{
    double totalms = 0;
    double emptyms = 0;
    for (auto _ : state) {
        emptyms += emptywindowms();
        settle();
        auto windows = std::make_unique<windowlayer>();
        const double ms = wait(*windows);
        totalms += ms;
        state.SetIterationTime(ms / 1000);
        windows.reset();
        settle();
    }
    report(state, totalms, emptyms);
}

void AboutShown(benchmark::State& state)
{
    measure(state, [](windowlayer& windows) {
        const auto start = steady::now();
        windows.showabout();
        return msbetween(start, paintwatch(findwindow("aboutfrm")).waitforpaint());
    });
}

// OK on the About window, pressed once About has painted or before it could.
double okms(windowlayer& windows, bool aboutpainted)
{
    windows.showabout();
    // The main window is made ahead once About has painted.
    while (aboutpainted && !findwindow("mainfrm"))
        QCoreApplication::processEvents();
    auto* ok = findwindow("aboutfrm")->findChild<QAbstractButton*>("Command1");
    const auto start = steady::now();
    ok->click();
    return msbetween(start, paintwatch(findwindow("mainfrm")).waitforpaint());
}

void OkToMainPainted(benchmark::State& state)
{
    measure(state, [](windowlayer& windows) { return okms(windows, true); });
}

void OkBeforeAboutPainted(benchmark::State& state)
{
    measure(state, [](windowlayer& windows) { return okms(windows, false); });
}

BENCHMARK(AboutShown)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(OkToMainPainted)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(OkBeforeAboutPainted)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
