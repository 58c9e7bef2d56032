// The desktop program measured from the outside: start-up to the first frame in a window (on a virtual
// X server, as the window smoke test starts it), and the peak memory of the whole headless demo visit.
// Both read what `quillora --stats` reports.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "bench_support.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

std::string findProgram(const std::string& name) {
    std::istringstream path(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin");
    for (std::string dir; std::getline(path, dir, ':');)
        if (fs::exists(fs::path(dir) / name)) return (fs::path(dir) / name).string();
    return {};
}

// A virtual X server for the whole benchmark run, started on first use; its display name, or empty.
std::string virtualDisplay() {
    static const std::string display = [] {
        const std::string xvfb = findProgram("Xvfb");
        if (xvfb.empty()) return std::string();
        int fds[2];
        if (pipe(fds) != 0) return std::string();
        std::string fd = std::to_string(fds[1]);
        std::vector<std::string> args{xvfb, "-displayfd",   fd,          "-screen",
                                      "0",  "1024x1280x24", "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        static pid_t server = 0;
        if (posix_spawn(&server, argv[0], &actions, nullptr, argv.data(), environ) != 0) server = 0;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        std::string number;
        char c = 0;
        while (server > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (server > 0)
            std::atexit([] {
                kill(server, SIGTERM);
                waitpid(server, nullptr, 0);
            });
        return number.empty() ? std::string() : ":" + number;
    }();
    return display;
}

// Runs the program with the environment's extra variables and returns what it wrote to stderr.
std::string runQuillora(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv) {
    const fs::path err = fs::temp_directory_path() / ("quillora-bench-" + std::to_string(getpid()) + ".err");
    std::vector<std::string> all{QUILLORA_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The extra variables replace inherited ones of the same name (the OpenGL benchmarks name SDL's
    // offscreen video driver for this process, which a window would not open on).
    std::vector<std::string> env(extraEnv.begin(), extraEnv.end());
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('=') + 1);
        bool replaced = false;
        for (const std::string& extra : extraEnv) replaced |= extra.rfind(name, 0) == 0;
        if (!replaced) env.push_back(entry);
    }
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0)
        waitpid(pid, nullptr, 0);
    posix_spawn_file_actions_destroy(&actions);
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
