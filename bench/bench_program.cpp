// The desktop program measured from the outside: start-up to the first frame in a window (on a virtual
// X server, as the window smoke test starts it), and the peak memory of the whole headless demo visit.
// Both read what `quillora --stats` reports.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "bench_support.h"
#include "child_process.h"

namespace fs = std::filesystem;

namespace {

// A virtual X server for the whole benchmark run, started on first use; its display name, or empty.
std::string virtualDisplay() {
    static const std::string xvfb = childprocess::findProgram("Xvfb");
    if (xvfb.empty()) return {};
    static const childprocess::VirtualDisplay server(xvfb);
    return server.name();
}

// Runs the program with the environment's extra variables and returns what it wrote to stderr.
std::string runQuillora(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv) {
    const fs::path err = fs::temp_directory_path() / ("quillora-bench-" + std::to_string(getpid()) + ".err");
    std::vector<std::string> all{QUILLORA_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    // The extra variables replace inherited ones of the same name (the OpenGL benchmarks name SDL's
    // offscreen video driver for this process, which a window would not open on).
    if (const pid_t pid = childprocess::spawn(all, extraEnv, "/dev/null", err.string()))
        childprocess::waitExit(pid);
    std::FILE* f = std::fopen(err.c_str(), "r");
    std::string text;
    if (f) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, f)) text += buffer;
        std::fclose(f);
    }
    fs::remove(err);
    return text;
}

// The number after `label` in the stats, or a negative value when it is missing.
double reported(const std::string& stats, const std::string& label) {
    std::smatch m;
    if (std::regex_search(stats, m, std::regex(label + " ([0-9.]+)"))) return std::stod(m[1]);
    return -1;
}

void BM_StartupToFirstFrame_Window(benchmark::State& state) {
    if (!bench::haveAssets(state)) return;
    const std::string display = virtualDisplay();
    if (display.empty()) {
        state.SkipWithError("no Xvfb on PATH (apt-get install xvfb): no window to start in");
        return;
    }
    const fs::path data = fs::temp_directory_path() / "quillora-bench-startup";
    double sum = 0;
    for (auto _ : state) {
        const std::string stats = runQuillora({"--stats", "--frames", "1", "--data-dir", data.string()},
                                              {"DISPLAY=" + display, "SDL_VIDEODRIVER=x11"});
        const double first = reported(stats, "first frame drawn");
        if (first < 0) {
            state.SkipWithError(("no first frame reported: " + stats).c_str());
            return;
        }
        sum += first;
    }
    state.counters["first_frame_ms"] = sum / double(state.iterations());
}
BENCHMARK(BM_StartupToFirstFrame_Window)->Iterations(bench::fixed(5))->Unit(benchmark::kMillisecond);

void BM_PeakMemory_HeadlessDemo(benchmark::State& state) {
    if (!bench::haveAssets(state)) return;
    const fs::path out = fs::temp_directory_path() / "quillora-bench-demo";
    double peak = 0;
    for (auto _ : state)
        peak = reported(runQuillora({"--headless", "--stats", "--out", out.string()}, {}), "peak memory:");
    state.counters["peak_MB"] = peak;
    fs::remove_all(out);
}
BENCHMARK(BM_PeakMemory_HeadlessDemo)->Iterations(bench::fixed(1))->Unit(benchmark::kMillisecond);

}  // namespace
