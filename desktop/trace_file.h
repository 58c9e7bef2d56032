#pragma once

#include <string>

namespace desktop {

// The --trace file. Lines are kept in memory and written at the end of each frame, at exit and when the
// program crashes (SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL), not one system call per line: a traced
// hub frame would otherwise cost twice its own time.
class TraceFile {
  public:
    TraceFile() = default;
    ~TraceFile();
    TraceFile(const TraceFile&) = delete;
    TraceFile& operator=(const TraceFile&) = delete;

    // False when the file cannot be written.
    bool open(const std::string& path);
    bool isOpen() const { return fd_ >= 0; }
    void append(const std::string& line);
    void flush();
    // The reason the first write that failed gave (a full disk), empty while every write worked.
    std::string failure() const;

  private:
    int fd_ = -1;
    int error_ = 0;
    std::string pending_;
};

}  // namespace desktop
