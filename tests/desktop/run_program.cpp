/*
 * Starts the quillora binary for the desktop tests with its standard streams tied to files or
 * pipes, and hands back its output and exit code. One call covers a run from start to end, Running
 * leaves the program going so that it can be signalled or timed, and Conversation talks to it over
 * pipes. Each builds a Command, lists the redirections the child applies before the binary starts,
 * and spawns it; a process id of 0 means that nothing runs. Running and Conversation clear the id
 * once the process is reaped, so no later call can reach another process given the same number.
 */
#include "run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <sstream>

#include "child_process.h"

namespace desktoptest {

namespace fs = std::filesystem;

namespace {

// The binary with its arguments, and the inherited environment with the given variables replacing
// those of the same name; both kept alive while the pointer lists are in use.
struct Command {
    // argv and envp point into these strings, so the stores must not grow or change once the
    // pointers are taken.
    std::vector<std::string> argStore, envStore;
    std::vector<char*> argv, envp;

    Command(const std::vector<std::string>& args, const std::vector<std::string>& environment,
            const std::vector<std::string>& launcher = {})
        : argStore(launcher), envStore(childprocess::environmentWith(environment)) {
        // A launcher comes first and gets the binary as its argument: launcher {"/usr/bin/env"}
        // with args {"--headless"} gives env, the binary, --headless, then the null that ends the
        // list.
        argStore.push_back(QUILLORA_BINARY);
        argStore.insert(argStore.end(), args.begin(), args.end());
        for (auto& a : argStore) argv.push_back(a.data());
        argv.push_back(nullptr);
        for (auto& e : envStore) envp.push_back(e.data());
        envp.push_back(nullptr);
    }
    pid_t spawn(const posix_spawn_file_actions_t& actions) {
        pid_t pid = 0;
        // posix_spawn does not search PATH, so argv[0], and with it a launcher, has to be a path.
        // A failed start gives 0.
        return posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0 ? pid : 0;
    }
};

}  // namespace

RunResult runQuillora(const std::vector<std::string>& args, const std::string& input,
                      const std::vector<std::string>& environment, const std::vector<std::string>& launcher) {
    RunResult result;
    TempDir io;
    // The input is a complete file before the start, and the output goes to files too, so neither
    // side can block on a full pipe while the test waits.
    io.write("stdin", input);
    Command command(args, environment, launcher);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, (io / "stdin").c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, (io / "stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, (io / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // When the start fails, exitCode keeps its -1.
    if (const pid_t pid = command.spawn(actions)) result.exitCode = childprocess::waitExit(pid);
    posix_spawn_file_actions_destroy(&actions);
    result.out = readFile(io / "stdout");
    result.err = readFile(io / "stderr");
    return result;
}

Running::Running(const std::vector<std::string>& args) {
    io_ = fs::temp_directory_path() / ("quillora-run-" + std::to_string(std::random_device{}()));
    fs::create_directories(io_);
    Command command(args, {});
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, (io_ / "stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, (io_ / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_ = command.spawn(actions);
    posix_spawn_file_actions_destroy(&actions);
}

Running::~Running() {
    if (pid_ > 0) {
        // Killed and reaped before the folder goes, so the program no longer writes there. After a
        // waitFor the id is 0 and this is skipped.
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    std::error_code ec;
    fs::remove_all(io_, ec);
}

void Running::signal(int number) {
    // kill with an id of 0 would signal the test's own process group.
    if (pid_ > 0) kill(pid_, number);
}

int Running::waitFor(int seconds) {
    if (pid_ <= 0) return -1;
    // Ten looks a second: waitFor(30) makes up to 300. With 0 seconds the program is killed
    // without a look.
    for (int tenths = 0; tenths < seconds * 10; ++tenths) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = 0;
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        usleep(100'000);
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = 0;
    return -1;
}

std::string Running::err() const {
    return readFile(io_ / "stderr");
}

Conversation::Conversation(const std::vector<std::string>& args) {
    // A program that died must fail the test, not kill it when the next line is written.
    signal(SIGPIPE, SIG_IGN);
    int toChild[2], fromChild[2];
    // If a pipe cannot be made, the id stays 0 and both descriptors -1: send does nothing,
    // readLine gives an empty string and finish gives -1.
    if (pipe(toChild) != 0) return;
    if (pipe(fromChild) != 0) {
        close(toChild[0]);
        close(toChild[1]);
        return;
    }
    Command command(args, {});
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, (io_ / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // The child must not keep the test's ends: holding the write end of its own input, it would
    // never see that input close.
    for (int fd : {toChild[1], fromChild[0]}) posix_spawn_file_actions_addclose(&actions, fd);
    pid_ = command.spawn(actions);
    posix_spawn_file_actions_destroy(&actions);
    // The test drops the child's ends as well; otherwise its own copy of the output's write end
    // would keep readLine from seeing the program's end.
    close(toChild[0]);
    close(fromChild[1]);
    in_ = toChild[1];
    out_ = fromChild[0];
}

Conversation::~Conversation() {
    finish();
    if (out_ >= 0) close(out_);
}

void Conversation::send(const std::string& text) {
    for (std::size_t done = 0; in_ >= 0 && done < text.size();) {
        // A pipe may take only part of the text, so the rest is offered again. A failed write is
        // dropped quietly; the test notices by the missing answer.
        const ssize_t n = write(in_, text.data() + done, text.size() - done);
        if (n <= 0) return;
        done += std::size_t(n);
    }
}

std::string Conversation::readLine() {
    for (;;) {
        // One read may bring several lines or part of one: after "a\nb\nc" the calls return "a"
        // and "b", and "c" waits in pending_ for its newline.
        if (const auto end = pending_.find('\n'); end != std::string::npos) {
            std::string line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            return line;
        }
        pollfd p{out_, POLLIN, 0};
        // poll skips a negative descriptor and would sit out the whole minute, hence the check
        // first. The minute starts again after each piece read.
        if (out_ < 0 || poll(&p, 1, 60'000) <= 0) return {};
        char buffer[4096];
        const ssize_t n = read(out_, buffer, sizeof buffer);
        if (n <= 0) return {};
        pending_.append(buffer, std::size_t(n));
    }
}

int Conversation::finish() {
    // Closed before the wait, since a program reading to the end of its input ends only then. A
    // second call finds the id 0 and returns -1.
    if (in_ >= 0) {
        close(in_);
        in_ = -1;
    }
    if (pid_ <= 0) return -1;
    const int code = childprocess::waitExit(pid_);
    pid_ = 0;
    return code;
}

std::string Conversation::err() const {
    return readFile(io_ / "stderr");
}

TempDir::TempDir() {
    path_ = fs::temp_directory_path() / ("quillora-desktop-" + std::to_string(std::random_device{}()));
    fs::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
}

void TempDir::write(const std::string& name, const std::string& text) const {
    std::ofstream(path_ / name, std::ios::binary) << text;
}

std::string readFile(const fs::path& file) {
    // A file that does not exist reads as empty text, so tests can poll for one not yet written.
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    // A closing newline adds no empty line, but blank lines inside count: "a\n\nb\n" gives "a", ""
    // and "b".
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

}  // namespace desktoptest
