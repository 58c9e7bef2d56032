#pragma once

#include <ctime>
#include <filesystem>

namespace desktop {

// The user's pictures folder as the desktop names it: XDG_PICTURES_DIR from the user-dirs.dirs file
// in $XDG_CONFIG_HOME (default ~/.config), else ~/Pictures; the working folder when there is no home.
std::filesystem::path picturesFolder();
// A new file in the folder for a picture taken at that time: "Quillora 2026-12-23 13-41-05.png", with
// " (2)", " (3)" … when pictures were taken in the same second.
std::filesystem::path newPictureFile(const std::filesystem::path& folder, std::time_t when);

}  // namespace desktop
