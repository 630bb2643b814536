// Kelmora benchmarks: the entry of the benchmark that draws windows. It runs
// on the offscreen platform unless told otherwise, so a display is not needed.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "ui/layer/application.h"

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    setupapplication();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
