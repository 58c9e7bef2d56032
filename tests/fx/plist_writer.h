#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

// Particle description files written by the tests themselves.
namespace fxtest {

// A PNG of the given size (solid white), valid enough for any decoder.
std::vector<std::uint8_t> makePng(int width, int height);
std::vector<std::uint8_t> gzip(const std::vector<std::uint8_t>& bytes);
std::string base64(const std::vector<std::uint8_t>& bytes);

// Keys with their value elements as XML, e.g. {"speed", "<real>40</real>"}.
using Keys = std::map<std::string, std::string>;
// A small, complete gravity emitter.
Keys gravityKeys();
std::string plist(const Keys& keys);
std::string real(double value);
std::string integer(long long value);
std::string string(const std::string& value);

// A fresh folder, removed with the object.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path write(const std::string& name, const std::string& content) const;

  private:
    std::filesystem::path path_;
};

}  // namespace fxtest
