/*
 * Picks the folder the game loads from, telling a game folder by one marker image. A folder given
 * by the caller is the sole candidate; otherwise two places near the program are tried in order,
 * and failure is an empty string plus a message.
 */
#include "desktop/asset_folder.h"

#include <system_error>

namespace desktop {

namespace fs = std::filesystem;

namespace {

constexpr const char* kMarkFile = "Play-Button.png";

}  // namespace

std::vector<fs::path> assetFolders(const fs::path& programFolder) {
    if (programFolder.empty()) return {};
    // SDL names the folder with a trailing slash.
    const fs::path folder = programFolder.has_filename() ? programFolder : programFolder.parent_path();
    // With /opt/q/bin/ the folder is /opt/q/bin and up is /opt/q, giving /opt/q/share/quillora,
    // then /opt/q/assets.
    const fs::path up = folder.parent_path();
    return {up / "share" / "quillora", up / "assets"};
}

bool holdsGameAssets(const fs::path& folder) {
    std::error_code ec;
    // Passing ec makes a missing or unreadable folder count as false instead of throwing.
    return fs::is_regular_file(folder / kMarkFile, ec);
}

std::string findAssets(const std::string& given, const fs::path& programFolder, std::string& problem) {
    if (!given.empty()) {
        if (holdsGameAssets(given)) return given;
        problem = "no game assets in " + fs::absolute(given).lexically_normal().string() + " (no " +
                  kMarkFile + "): --assets needs the folder the asset build writes";
        return {};
    }
    // Still empty after the loop only when assetFolders gave no candidates, which selects the
    // first message.
    std::string looked;
    for (const fs::path& folder : assetFolders(programFolder)) {
        if (holdsGameAssets(folder)) return folder.string();
        looked += (looked.empty() ? "" : " or ") + folder.lexically_normal().string();
    }
    problem = looked.empty()
                  ? "no game assets: the program's own folder is unknown; name theirs with --assets"
                  : "no game assets found in " + looked +
                        "; install the game again, or name their folder with --assets";
    return {};
}

}  // namespace desktop
