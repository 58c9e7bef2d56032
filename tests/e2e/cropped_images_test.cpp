// The asset build crops every image's transparent margin: the built-in visit played on the images as
// rendered and on the cropped package shows the same pictures and the same trees, node for node.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "tests/desktop/run_program.h"

namespace fs = std::filesystem;
using desktoptest::readFile;
using desktoptest::runQuillora;
using desktoptest::TempDir;

namespace {

// The package with every image as rendered, before cropping.
fs::path uncroppedPackage(const TempDir& dir) {
    const fs::path package = dir / "uncropped";
    fs::copy(QUILLORA_ASSET_DIR, package, fs::copy_options::recursive);
    for (const auto& entry :
         fs::directory_iterator(fs::path(QUILLORA_ASSET_DIR).parent_path() / "asset-renders"))
        if (entry.path().extension() == ".png")
            fs::copy_file(entry.path(), package / entry.path().filename(),
                          fs::copy_options::overwrite_existing);
    return package;
}

// Pixels whose channels differ by more than 2, and the pixel count; -1 when the sizes differ.
std::pair<long, long> differing(const fs::path& a, const fs::path& b) {
    SDL_Surface* raw[2] = {IMG_Load(a.c_str()), IMG_Load(b.c_str())};
    SDL_Surface* s[2] = {};
    for (int i = 0; i < 2; ++i) {
        if (!raw[i]) return {-1, 0};
        s[i] = SDL_ConvertSurfaceFormat(raw[i], SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw[i]);
    }
    std::pair<long, long> result{-1, 0};
    if (s[0] && s[1] && s[0]->w == s[1]->w && s[0]->h == s[1]->h) {
        result = {0, long(s[0]->w) * s[0]->h};
        for (int y = 0; y < s[0]->h; ++y) {
            const auto* p = static_cast<const Uint8*>(s[0]->pixels) + y * s[0]->pitch;
            const auto* q = static_cast<const Uint8*>(s[1]->pixels) + y * s[1]->pitch;
            for (int x = 0; x < s[0]->w * 4; x += 4) {
                bool differs = false;
                for (int c = 0; c < 4; ++c) differs |= std::abs(int(p[x + c]) - int(q[x + c])) > 2;
                result.first += differs ? 1 : 0;
            }
        }
    }
    SDL_FreeSurface(s[0]);
    SDL_FreeSurface(s[1]);
    return result;
}

TEST(CroppedImages, TheVisitShowsThePicturesAndTreesItShowedOnTheImagesAsRendered) {
    TempDir dir;
    const fs::path uncropped = uncroppedPackage(dir);
    for (const auto& [assets, out] :
         {std::pair{uncropped, dir / "before"}, {fs::path(QUILLORA_ASSET_DIR), dir / "after"}}) {
        // One seed for both, so the effects pick the same particles.
        const auto r =
            runQuillora({"--headless", "--seed", "5", "--assets", assets.string(), "--out", out.string()}, {},
                        {"DISPLAY=", "WAYLAND_DISPLAY="});
        ASSERT_EQ(r.exitCode, 0) << r.err;
    }
    std::set<std::string> compared;
    for (const auto& entry : fs::directory_iterator(dir / "before")) {
        const std::string name = entry.path().filename().string();
        const fs::path after = dir / "after" / name;
        ASSERT_TRUE(fs::exists(after)) << name;
        if (entry.path().extension() == ".json") {
            // Dumps hold every node's position, size and box: cropping changes none of them.
            EXPECT_EQ(readFile(entry.path()), readFile(after)) << name;
        } else if (entry.path().extension() == ".png" && name != "contact-sheet.png") {
            const auto [off, pixels] = differing(entry.path(), after);
            ASSERT_GE(off, 0) << name << ": the pictures differ in size";
            EXPECT_LE(off * 1000, pixels)
                << name << ": " << off << " of " << pixels << " pixels differ by more than 2";
        }
        compared.insert(name);
    }
    EXPECT_GE(compared.size(), 2 * 29u) << "every screenshot of the visit and its dump compared";
}

}  // namespace
