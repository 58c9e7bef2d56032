#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace desktoptest {

struct RunResult {
    int exitCode = -1;
    std::string out, err;
};

// Runs the quillora binary with the arguments, standard input and extra environment variables
// ("NAME=value", replacing inherited ones), waiting for it to end. A launcher (a program with its
// arguments, such as setpriv changing the user) runs the binary when given.
RunResult runQuillora(const std::vector<std::string>& args, const std::string& input = {},
                      const std::vector<std::string>& environment = {},
                      const std::vector<std::string>& launcher = {});

// The binary started with its output in files; for tests that signal it or bound its time.
class Running {
  public:
    explicit Running(const std::vector<std::string>& args);
    // Kills a program still running.
    ~Running();
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

    void signal(int number);
    // Waits at most `seconds`: the exit code (128 + signal when killed by one), or -1 when it still
    // runs (it is then killed, so a hang fails the test instead of stalling it).
    int waitFor(int seconds);
    std::string err() const;

  private:
    std::filesystem::path io_;
    pid_t pid_ = 0;
};

// A fresh folder removed at the end of the test.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    void write(const std::string& name, const std::string& text) const;

  private:
    std::filesystem::path path_;
};

// The quillora binary running with pipes on its standard input and output, for a test that drives it
// a line at a time, as another program would. Standard error goes to a file.
class Conversation {
  public:
    explicit Conversation(const std::vector<std::string>& args);
    // Closes the input and waits for the end.
    ~Conversation();
    Conversation(const Conversation&) = delete;
    Conversation& operator=(const Conversation&) = delete;

    void send(const std::string& text);
    // The next line of standard output, without its newline; empty when the program closed its output
    // or said nothing for a minute (it hangs: the test fails instead of waiting for ever).
    std::string readLine();
    // Closes the input and waits: the exit code.
    int finish();
    std::string err() const;

  private:
    TempDir io_;
    pid_t pid_ = 0;
    int in_ = -1, out_ = -1;
    std::string pending_;
};

std::string readFile(const std::filesystem::path& file);
std::vector<std::string> lines(const std::string& text);

}  // namespace desktoptest
