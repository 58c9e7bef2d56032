#include "desktop/trace_file.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>

namespace desktop {

namespace {

// The open trace file the crash handler writes out; one per program.
std::atomic<TraceFile*> crashTarget{nullptr};
constexpr std::array kCrashSignals{SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
// What each signal did before (the default, or a sanitizer's report), done after the trace is written.
std::array<struct sigaction, kCrashSignals.size()> previous{};

// The errno of a write that failed, 0 when all went out.
int writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : EIO;
        data += n;
        size -= std::size_t(n);
    }
    return 0;
}

}  // namespace

// Only write(2) is called here (the pending text may be half-appended, which costs at most its last
// line); then the signal's earlier action (the default, or a sanitizer's report) ends the program as it
// would have.
extern "C" void quilloraTraceCrash(int signal) {
    if (TraceFile* trace = crashTarget.exchange(nullptr)) trace->flush();
    for (std::size_t i = 0; i < kCrashSignals.size(); ++i)
        if (kCrashSignals[i] == signal) sigaction(signal, &previous[i], nullptr);
    ::raise(signal);
}

TraceFile::~TraceFile() {
    if (fd_ < 0) return;
    TraceFile* self = this;
    crashTarget.compare_exchange_strong(self, nullptr);
    flush();
    ::close(fd_);
}

bool TraceFile::open(const std::string& path) {
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) return false;
    crashTarget = this;
    struct sigaction action {};
    action.sa_handler = quilloraTraceCrash;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < kCrashSignals.size(); ++i) sigaction(kCrashSignals[i], &action, &previous[i]);
    return true;
}

void TraceFile::append(const std::string& line) {
    pending_ += line;
    pending_ += '\n';
}

void TraceFile::flush() {
    if (fd_ < 0 || pending_.empty()) return;
    const int error = writeAll(fd_, pending_.data(), pending_.size());
    if (error_ == 0) error_ = error;
    pending_.clear();
}

std::string TraceFile::failure() const {
    return error_ == 0 ? std::string() : std::strerror(error_);
}

}  // namespace desktop
