#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace desktop {

// The folders where the game's files are looked for when --assets names none, in order, from the
// program's own folder: share/quillora beside its bin/ (an installed program, wherever it was
// installed), then the assets folder beside its own (a program run from the build tree).
std::vector<std::filesystem::path> assetFolders(const std::filesystem::path& programFolder);

// Whether a folder holds the game's files. The asset build writes them all together, so the image
// that both the window's icon and every first screen use stands for them.
bool holdsGameAssets(const std::filesystem::path& folder);

// The folder the run loads its files from: --assets when given, else the first of assetFolders that
// holds them. Empty, with the one line that says where it looked in `problem`, when none does.
std::string findAssets(const std::string& given, const std::filesystem::path& programFolder,
                       std::string& problem);

}  // namespace desktop
