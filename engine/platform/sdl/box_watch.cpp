#include "engine/platform/sdl/box_watch.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

namespace eng {

namespace {

// The start of a small file of /proc, read with plain system calls: a process that ends while it is
// read makes the read fail (ESRCH), which a stream would throw.
std::string procText(const std::string& path) {
    char buffer[512];
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    return n > 0 ? std::string(buffer, std::size_t(n)) : std::string();
}

// The processes whose parent is this one, from /proc (the name in a stat line may hold spaces and
// parentheses: the fields after its last ')' are read).
std::set<pid_t> children() {
    std::set<pid_t> out;
    std::error_code ec;
    const pid_t self = getpid();
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
        const std::string stat = procText(entry.path() / "stat");
        const auto close = stat.rfind(')');
        if (close == std::string::npos) continue;
        char state = 0;
        long parent = 0;
        if (std::sscanf(stat.c_str() + close + 1, " %c %ld", &state, &parent) == 2 && parent == self)
            out.insert(pid_t(std::stol(name)));
    }
    return out;
}

constexpr auto kPoll = std::chrono::milliseconds(20);

}  // namespace

BoxWatch::BoxWatch(std::function<bool()> cancelled) : cancelled_(std::move(cancelled)) {
    if (!cancelled_) return;
    before_ = children();
    thread_ = std::thread([this] { watch(); });
    // SDL forks the box's process right after this: the thread must be done starting by then (its
    // start takes locks a forked child would inherit held), and in its loop it takes none.
    while (!started_) std::this_thread::yield();
}

BoxWatch::~BoxWatch() {
    done_ = true;
    if (thread_.joinable()) thread_.join();
}

void BoxWatch::watch() {
    started_ = true;
    while (!done_) {
        if (cancelled_()) {
            for (pid_t child : children())
                if (!before_.count(child)) kill(child, SIGKILL);
            fired_ = true;
        }
        std::this_thread::sleep_for(kPoll);
    }
}

}  // namespace eng
