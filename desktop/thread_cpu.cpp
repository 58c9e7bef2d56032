#include "desktop/thread_cpu.h"

#include <dirent.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace desktop {

namespace {

enum class Kind { Frame, Decoders, Sound, Other };

// Linux gives every thread a CPU clock of its own, named after its id as glibc's pthread_getcpuclockid
// names it; the threads of the GL driver and of SDL have no pthread_t of ours to ask with.
clockid_t clockOf(pid_t tid) {
    constexpr clockid_t kPerThreadScheduler = 6;
    return clockid_t((~unsigned(tid)) << 3) | kPerThreadScheduler;
}

Kind kindOf(pid_t tid) {
    if (tid == pid_t(syscall(SYS_gettid))) return Kind::Frame;
    char path[64], name[32] = {};
    std::snprintf(path, sizeof path, "/proc/self/task/%d/comm", int(tid));
    if (FILE* f = std::fopen(path, "r")) {
        if (!std::fgets(name, sizeof name, f)) name[0] = 0;
        std::fclose(f);
    }
    if (std::strncmp(name, "png decoder", 11) == 0) return Kind::Decoders;
    if (std::strncmp(name, "SDLAudio", 8) == 0) return Kind::Sound;
    return Kind::Other;
}

}  // namespace

ThreadCpu threadCpuNow() {
    // A thread's kind is read once; threads that ended keep the time they had used.
    static std::map<pid_t, std::pair<Kind, double>> threads;
    if (DIR* dir = opendir("/proc/self/task")) {
        while (const dirent* e = readdir(dir)) {
            const pid_t tid = pid_t(std::atoi(e->d_name));
            if (tid <= 0) continue;
            auto it = threads.find(tid);
            if (it == threads.end()) it = threads.emplace(tid, std::make_pair(kindOf(tid), 0.0)).first;
            timespec t{};
            if (clock_gettime(clockOf(tid), &t) == 0)
                it->second.second = double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
        }
        closedir(dir);
    }
    ThreadCpu cpu;
    for (const auto& [tid, entry] : threads) {
        const auto& [kind, seconds] = entry;
        (kind == Kind::Frame      ? cpu.frame
         : kind == Kind::Decoders ? cpu.decoders
         : kind == Kind::Sound    ? cpu.sound
                                  : cpu.other) += seconds;
    }
    return cpu;
}

}  // namespace desktop
