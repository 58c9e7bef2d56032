#pragma once

#include <sys/types.h>

#include <atomic>
#include <functional>
#include <set>
#include <thread>

namespace eng {

// Watches while a message box is up. SDL shows the box from a child process of its own and waits for
// that child without end, deaf to everything else; once `cancelled` says so (a request to end the
// program), the watch ends the processes started since it began, so the box goes and SDL returns.
class BoxWatch {
  public:
    explicit BoxWatch(std::function<bool()> cancelled);
    ~BoxWatch();
    BoxWatch(const BoxWatch&) = delete;
    BoxWatch& operator=(const BoxWatch&) = delete;

    // True once the watch took the box down.
    bool cancelled() const { return fired_; }

  private:
    void watch();

    std::function<bool()> cancelled_;
    std::set<pid_t> before_;
    std::atomic<bool> started_{false}, done_{false}, fired_{false};
    std::thread thread_;
};

}  // namespace eng
