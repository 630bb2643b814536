// Kelmora: what a save costs on a local disk. Read the figures as ratios within
// one run: each way batsave writes (replacing through a flushed temporary file,
// or in place for a file with a second name) against a plain overwrite of the
// same bytes, which flushes nothing. A save should stay well under 1 ms.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "core/batgen.h"
#include "core/batsave.h"
#include "testsupport.h"
#include "tweakcases.h"

using namespace kelmora;

namespace {

const std::string text = batgen(everythingon());

void PlainOverwrite(benchmark::State& state)
{
    const scratchfolder folder;
    const std::string bytes = text + "\r\n";
    for (auto _ : state)
        std::ofstream(folder.path() / "voodoo.bat", std::ios::binary) << bytes;
}
BENCHMARK(PlainOverwrite);

void BatsaveReplacing(benchmark::State& state)
{
    const scratchfolder folder;
    for (auto _ : state)
        batsave(folder.string(), "voodoo.bat", text);
}
BENCHMARK(BatsaveReplacing);

void BatsaveInPlace(benchmark::State& state)
{
    const scratchfolder folder;
    batsave(folder.string(), "voodoo.bat", text);
    std::filesystem::create_hard_link(folder.path() / "voodoo.bat", folder.path() / "other.bat");
    for (auto _ : state)
        batsave(folder.string(), "voodoo.bat", text);
}
BENCHMARK(BatsaveInPlace);

} // namespace
