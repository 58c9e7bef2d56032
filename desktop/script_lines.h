#pragma once

#include <cstddef>
#include <istream>
#include <string>

namespace desktop {

// A script's lines as they come (a file, or standard input as it is typed), with caps: a line or a
// file that never ends (/dev/zero) is an error once it passes them, never a read without end. The
// first line loses a UTF-8 byte-order mark, which some editors write.
class ScriptLines {
  public:
    // Longer than any line a person or a recording writes (a 20 MiB number is still a line, said to
    // be a bad number); a file of 64 MiB is a recording of days.
    static constexpr std::size_t kMaxLineBytes = 32 << 20;
    static constexpr std::size_t kMaxFileBytes = 64 << 20;

    explicit ScriptLines(std::istream& in) : in_(in) {}

    // The next line; false at the end, or when a cap was passed (error() says which).
    bool next(std::string& line);
    // The number of the line last read, from 1.
    int number() const { return number_; }
    const std::string& error() const { return error_; }

  private:
    std::istream& in_;
    int number_ = 0;
    std::size_t read_ = 0;
    std::string error_;
};

}  // namespace desktop
