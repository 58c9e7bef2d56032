/*
 * Runs child processes with posix_spawn and collects their status with waitpid. The id that spawn
 * returns goes to waitExit once, which reaps the child; Background holds such an id, with 0
 * meaning nothing to stop. VirtualDisplay starts its server through a Background and waits in its
 * constructor until the display number arrives on a pipe.
 */
#include "child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

extern char** environ;

namespace fs = std::filesystem;

namespace childprocess {

std::string findProgram(const std::string& name) {
    std::istringstream path(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin");
    for (std::string dir; std::getline(path, dir, ':');)
        if (fs::exists(fs::path(dir) / name)) return (fs::path(dir) / name).string();
    return {};
}

std::vector<std::string> environmentWith(const std::vector<std::string>& extraEnv) {
    std::vector<std::string> env(extraEnv.begin(), extraEnv.end());
    for (char** e = environ; *e; ++e) {
        // The name keeps its '=', so a given "PATH=/x" replaces PATH but leaves an inherited PATHS
        // alone.
        const std::string entry = *e, name = entry.substr(0, entry.find('=') + 1);
        if (std::none_of(extraEnv.begin(), extraEnv.end(),
                         [&](const std::string& given) { return given.rfind(name, 0) == 0; }))
            env.push_back(entry);
    }
    return env;
}

pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
            const std::string& out, const std::string& err) {
    std::vector<std::string> all = args;
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = environmentWith(extraEnv);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    constexpr int kFlags = O_WRONLY | O_CREAT | O_TRUNC;
    if (!out.empty()) posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), kFlags, 0644);
    // One open file behind both descriptors shares one offset; opened twice, output and errors
    // would overwrite each other.
    if (!err.empty() && err == out)
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    else if (!err.empty())
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), kFlags, 0644);
    pid_t pid = 0;
    // posix_spawn takes argv[0] as a path and does not search PATH. It returns an error number on
    // failure, when pid may hold anything, hence the reset.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = 0;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

int waitExit(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    // Ended by SIGTERM (15), a child gives 128 + 15 = 143.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

Background::Background(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
                       const std::string& log)
    : pid_(spawn(args, extraEnv, log, log)) {}

int Background::stop() {
    // The destructor calls this again after an explicit stop; kill with id 0 would signal the
    // caller's whole process group.
    if (pid_ <= 0) return -1;
    kill(pid_, SIGTERM);
    const int status = waitExit(pid_);
    pid_ = 0;
    return status;
}

bool Background::running() const {
    return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0;
}

VirtualDisplay::VirtualDisplay(const std::string& xvfb, const std::string& log, const std::string& screen) {
    int fds[2];
    if (pipe(fds) != 0) return;
    server_ = std::make_unique<Background>(
        std::vector<std::string>{xvfb, "-displayfd", std::to_string(fds[1]), "-screen", "0", screen,
                                 "-nolisten", "tcp", "-noreset"},
        std::vector<std::string>{}, log);
    // Must follow the spawn, which passes this end on. Kept open here, it would stop the read
    // below from seeing end of file when the server dies without writing.
    close(fds[1]);
    std::string number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (!number.empty()) name_ = ":" + number;
}

}  // namespace childprocess
