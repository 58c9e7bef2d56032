#pragma once

// Other programs run by the tests and the benchmarks: found on PATH, started with their output in
// files, stopped, and a virtual X server for the window checks.
#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

namespace childprocess {

// The full path of `name` on PATH, empty when it is not installed.
std::string findProgram(const std::string& name);

// The inherited environment with the given "NAME=value" variables replacing those of the same name.
std::vector<std::string> environmentWith(const std::vector<std::string>& extraEnv);

// Starts args[0] with the arguments, the given "NAME=value" variables replacing inherited ones of the
// same name, standard output and error into the named files (empty: inherited; the same file for both:
// one log). The process id, or 0 when it could not start.
pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
            const std::string& out, const std::string& err);

// Waits for the process: its exit code, or 128 + the signal that ended it.
int waitExit(pid_t pid);

// A background process that is stopped (SIGTERM, then waited for) when the object goes.
class Background {
  public:
    Background(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
               const std::string& log);
    ~Background() { stop(); }
    Background(const Background&) = delete;
    Background& operator=(const Background&) = delete;

    // Exit status after SIGTERM, or -1.
    int stop();
    bool running() const;

  private:
    pid_t pid_ = 0;
};

// A virtual X server for the life of the object. It picks a free display itself and writes its number
// into a pipe, so parallel runs and other servers on the machine never collide. It keeps running as
// it is when its last client leaves (-noreset): reset, it would refuse the next game a test starts.
class VirtualDisplay {
  public:
    // screen: WIDTHxHEIGHTxDEPTH of its one screen.
    explicit VirtualDisplay(const std::string& xvfb, const std::string& log = "/dev/null",
                            const std::string& screen = "1024x1280x24");
    // ":N", empty when the server did not start.
    const std::string& name() const { return name_; }

  private:
    std::string name_;
    std::unique_ptr<Background> server_;
};

}  // namespace childprocess
