/*
 * Works out where pictures go from the environment and the user-dirs file, then picks a
 * timestamped name not yet taken there. Both functions only compute paths and create neither
 * folder nor file. A caller must therefore write one picture before asking for the next name, or
 * the same second gives the same name twice.
 */
#include "desktop/pictures_folder.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace desktop {

namespace {

// Unset and empty variables both come back empty, so callers need one test.
std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The folder a line `XDG_PICTURES_DIR="$HOME/Pictures"` names ("$HOME/" is the only variable the
// format allows), empty when the file does not name one.
fs::path fromUserDirs(const fs::path& file, const fs::path& home) {
    std::ifstream in(file);
    const std::string key = "XDG_PICTURES_DIR=";
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(key, 0) != 0) continue;
        std::string value = line.substr(key.size());
        // The size test keeps a lone quote from counting as both the opening and the closing one.
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
        value = value.substr(1, value.size() - 2);
        // The slash is cut off too: joining "/Pictures" to home would replace home instead of
        // extending it.
        if (value.rfind("$HOME/", 0) == 0) return home / value.substr(6);
        if (value == "$HOME") return home;
        // Anything relative is not a folder the format allows.
        if (!value.empty() && value.front() == '/') return value;
    }
    return {};
}

}  // namespace

fs::path picturesFolder() {
    const fs::path home = variable("HOME");
    if (home.empty()) return fs::current_path();
    const std::string config = variable("XDG_CONFIG_HOME");
    const fs::path configHome = config.empty() ? home / ".config" : fs::path(config);
    if (fs::path named = fromUserDirs(configHome / "user-dirs.dirs", home); !named.empty()) return named;
    return home / "Pictures";
}

fs::path newPictureFile(const fs::path& folder, std::time_t when) {
    char stamp[32] = "";
    std::tm local{};
    localtime_r(&when, &local);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H-%M-%S", &local);
    const std::string base = std::string("Quillora ") + stamp;
    fs::path file = folder / (base + ".png");
    for (int n = 2; fs::exists(file); ++n) file = folder / (base + " (" + std::to_string(n) + ").png");
    return file;
}

}  // namespace desktop
