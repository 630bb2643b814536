// Kelmora: what a run from the command line costs, start to exit, beside a program of Qt's core alone that parses
// the same options and writes the same bytes (coreanchor.cpp). The two are started in turn within one benchmark
// and the ratio is the figure to read: a script that loops over games waits for the program's start each time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "testsupport.h"

extern char** environ;

namespace {

// Starts `program` with `arguments`, its output to /dev/null, and waits for it; gives the time taken.
std::chrono::duration<double, std::milli> timedrun(const char* program, const std::vector<std::string>& arguments)
{
    std::vector<char*> argv{const_cast<char*>(program)};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t streams;
    posix_spawn_file_actions_init(&streams);
    posix_spawn_file_actions_addopen(&streams, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    int status = 0;
    if (posix_spawn(&child, program, &streams, nullptr, argv.data(), environ) == 0)
        waitpid(child, &status, 0);
    const auto end = std::chrono::steady_clock::now();
    posix_spawn_file_actions_destroy(&streams);
    return end - start;
}

void Road(benchmark::State& state, std::vector<std::string> arguments)
{
    const scratchfolder folder;
    for (std::string& argument : arguments) {
        if (argument == "OUT")
            argument = (folder.path() / "voodoo.bat").string();
    }
    double kelmora = 0, anchor = 0;
    for (auto _ : state) {
        kelmora += timedrun(KELMORA_PROGRAM, arguments).count();
        anchor += timedrun(KELMORA_ANCHOR, arguments).count();
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["kelmora_ms"] = kelmora / runs;
    state.counters["anchor_ms"] = anchor / runs;
    state.counters["ratio"] = kelmora / anchor;
}

BENCHMARK_CAPTURE(Road, Print, std::vector<std::string>{"--print"})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Road, Output, std::vector<std::string>{"--output", "OUT"})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Road, Version, std::vector<std::string>{"--version"})->Unit(benchmark::kMillisecond);

} // namespace
