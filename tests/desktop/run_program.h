#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace desktoptest {

struct RunResult {
    int exitCode = -1;
    std::string out, err;
};

// Runs the quillora binary with the arguments, standard input and extra environment variables
// ("NAME=value", replacing inherited ones), waiting for it to end.
RunResult runQuillora(const std::vector<std::string>& args, const std::string& input = {},
                      const std::vector<std::string>& environment = {});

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

std::string readFile(const std::filesystem::path& file);
std::vector<std::string> lines(const std::string& text);

}  // namespace desktoptest
