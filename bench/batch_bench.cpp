// Kelmora: what a save costs. Read the figures as ratios within one run: the
// full batch text against the shortest, and the flushed, renamed save against a
// plain overwrite of the same bytes.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "core/batgen.h"
#include "core/batsave.h"
#include "tweakcases.h"

using namespace kelmora;

namespace {

void BatgenStartState(benchmark::State& state)
{
    const tweakset choices = startstate();
    for (auto _ : state)
        benchmark::DoNotOptimize(batgen(choices));
}
BENCHMARK(BatgenStartState);

void BatgenEverythingOn(benchmark::State& state)
{
    const tweakset choices = everythingon();
    for (auto _ : state)
        benchmark::DoNotOptimize(batgen(choices));
}
BENCHMARK(BatgenEverythingOn);

const std::filesystem::path folder = std::filesystem::temp_directory_path();

void PlainOverwrite(benchmark::State& state)
{
    const std::string text = batgen(everythingon()) + "\r\n";
    for (auto _ : state)
        std::ofstream(folder / "kelmora-bench-plain.bat", std::ios::binary) << text;
    std::filesystem::remove(folder / "kelmora-bench-plain.bat");
}
BENCHMARK(PlainOverwrite);

void Batsave(benchmark::State& state)
{
    const std::string text = batgen(everythingon());
    for (auto _ : state)
        batsave(folder.string(), "kelmora-bench.bat", text);
    std::filesystem::remove(folder / "kelmora-bench.bat");
}
BENCHMARK(Batsave);

} // namespace
