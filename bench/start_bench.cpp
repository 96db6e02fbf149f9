// SPDX-License-Identifier: GPL-3.0-or-later
// The program as a user starts it with one page: the real program, started with the page on
// its command line (offscreen, with settings, state and cache folders of its own, so that it
// starts as the first time), watched from outside until it is ready, then ended. Pages of
// 100 KB (the corpus's 1 MB page cut at a line), 1 MB, 10 MB and 50 MB (the 10 MB page five
// times over).
//
// Ready is the moment the window has been painted and the processor has gone quiet: the last
// 50 ms stretch in which the program's threads took 10% of a core or more, followed by 1.5 s
// without one. Beside it, the processor time all its threads took until then and the peak
// resident memory of the process (over the whole run), in MB and as a multiple of the file.
//
// With BRINDLE_BENCH_BASELINE naming another build of the program, each round starts that one
// too (alternately, so that a change of the machine's load hits both alike) and its figures
// are printed beside ours with the ratios.
#include "BenchCorpus.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const fs::path& Folder() {
    static const fs::path dir =
        fs::temp_directory_path() / ("brindle-start-bench-" + std::to_string(::getpid()));
    return dir;
}

// The pages, written once into Folder().
struct Page {
    const char* label;
    fs::path path;
    size_t bytes = 0;
};

const std::vector<Page>& Pages() {
    static const std::vector<Page> pages = [] {
        fs::create_directories(Folder());
        std::vector<Page> out;
        const std::string one = brindle::bench::ReadCorpus("r-exts.html");
        const std::string ten = brindle::bench::ReadCorpus("py10m.html");
        auto write = [&](const char* label, const char* name, const std::string& bytes) {
            const fs::path path = Folder() / name;
            std::ofstream(path, std::ios::binary) << bytes;
            out.push_back({label, path, bytes.size()});
        };
        const size_t cut = one.find('\n', 100 * 1000);
        write("100KB", "page-100k.html", one.substr(0, cut + 1));
        write("1MB", "page-1m.html", one);
        write("10MB", "page-10m.html", ten);
        std::string fifty;
        fifty.reserve(ten.size() * 5);
        for (int i = 0; i < 5; ++i)
            fifty += ten;
        write("50MB", "page-50m.html", fifty);
        return out;
    }();
    return pages;
}

// Processor time of every thread of the process, in ns; -1 once it is gone.
int64_t ProcessCpuNs(pid_t pid) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = ::opendir(tasks.c_str());
    if (!dir)
        return -1;
    int64_t sum = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        std::ifstream in(tasks + "/" + entry->d_name + "/schedstat");
        int64_t ns = 0;
        if (in >> ns)
            sum += ns;
    }
    ::closedir(dir);
    return sum;
}

double PeakMb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atof(line.c_str() + 6) / 1024.0;
    return 0;
}

struct Start {
    double readyMs = 0;
    double cpuMs = 0;
    double peakMb = 0;
    bool ok = false;
};

// Starts program with the page, watches it until it is ready and ends it.
Start RunOnce(const std::string& program, const fs::path& page) {
    const fs::path home = Folder() / "home";
    fs::remove_all(home);
    for (const char* sub : {"config", "state", "cache"})
        fs::create_directories(home / sub);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string var = *e;
        if (var.rfind("XDG_CONFIG_HOME=", 0) != 0 && var.rfind("XDG_STATE_HOME=", 0) != 0 &&
            var.rfind("XDG_CACHE_HOME=", 0) != 0 && var.rfind("QT_QPA_PLATFORM=", 0) != 0)
            env.push_back(var);
    }
    env.push_back("XDG_CONFIG_HOME=" + (home / "config").string());
    env.push_back("XDG_STATE_HOME=" + (home / "state").string());
    env.push_back("XDG_CACHE_HOME=" + (home / "cache").string());
    env.push_back("QT_QPA_PLATFORM=offscreen");
    std::vector<char*> envp;
    for (std::string& var : env)
        envp.push_back(var.data());
    envp.push_back(nullptr);
    std::string arg0 = program, arg1 = page.string();
    char* argv[] = {arg0.data(), arg1.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const auto started = Clock::now();
    const int rc = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    Start out;
    if (rc != 0)
        return out;

    // Samples every 5 ms; a 50 ms stretch with 5 ms of processor time or more is busy.
    struct Sample {
        double ms;
        int64_t cpu;
    };
    std::vector<Sample> samples;
    double lastBusyMs = 0;
    int64_t cpuAtBusy = 0;
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const int64_t cpu = ProcessCpuNs(pid);
        const double now =
            std::chrono::duration<double, std::milli>(Clock::now() - started).count();
        if (cpu < 0)
            break;
        samples.push_back({now, cpu});
        size_t back = samples.size() - 1;
        while (back > 0 && samples[back].ms > now - 50)
            --back;
        if (cpu - samples[back].cpu >= 5'000'000) {
            lastBusyMs = now;
            cpuAtBusy = cpu;
        }
        if (now - lastBusyMs >= 1500 && lastBusyMs > 0) {
            out.ok = true;
            break;
        }
        if (now > 120'000)
            break;
    }
    out.readyMs = lastBusyMs;
    out.cpuMs = cpuAtBusy / 1e6;
    out.peakMb = PeakMb(pid);
    ::kill(pid, SIGTERM);
    for (int i = 0; i < 300; ++i) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return out;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return out;
}

using brindle::bench::Median;

void BM_StartWithPage(benchmark::State& state) {
    const Page& page = Pages()[static_cast<size_t>(state.range(0))];
    state.SetLabel(page.label);
    const char* baseline = std::getenv("BRINDLE_BENCH_BASELINE");
    const bool compare = baseline && *baseline;
    std::vector<double> ready, cpu, peak, baseReady, baseCpu, basePeak;
    for (auto _ : state) {
        // Alternately first, so that neither always gets the warmer cache.
        for (int turn = 0; turn < 2; ++turn) {
            const bool ours = (turn == 0) == (state.iterations() % 2 == 0);
            if (!ours && !compare)
                continue;
            const Start s = RunOnce(ours ? BRINDLE_PROGRAM : baseline, page.path);
            if (!s.ok)
                state.SkipWithError("the program did not start or never went quiet");
            (ours ? ready : baseReady).push_back(s.readyMs);
            (ours ? cpu : baseCpu).push_back(s.cpuMs);
            (ours ? peak : basePeak).push_back(s.peakMb);
        }
        state.SetIterationTime(ready.back() / 1000.0);
    }
    const double fileMb = page.bytes / (1024.0 * 1024.0);
    state.counters["ready_ms"] = Median(ready);
    state.counters["cpu_ms"] = Median(cpu);
    state.counters["peak_mb"] = Median(peak);
    state.counters["peak_over_file"] = Median(peak) / fileMb;
    if (compare) {
        state.counters["before_ready_ms"] = Median(baseReady);
        state.counters["before_cpu_ms"] = Median(baseCpu);
        state.counters["before_peak_mb"] = Median(basePeak);
        state.counters["ready_ratio"] = Median(ready) / Median(baseReady);
        state.counters["cpu_ratio"] = Median(cpu) / Median(baseCpu);
        state.counters["peak_ratio"] = Median(peak) / Median(basePeak);
    }
}
BENCHMARK(BM_StartWithPage)
    ->DenseRange(0, 3)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (!brindle::bench::HaveCorpus())
        return 0;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code error;
    fs::remove_all(Folder(), error);
    return 0;
}
