// Screenshots and the contact sheet are written by our own PNG writer and read back (the window's icon,
// the sheet's shots) by our own decoder: the library must see exactly the pixels we meant.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/gfx/png_check.h"
#include "engine/gfx/png_write.h"
#include "engine/platform/sdl/png_file.h"
#include "sdl_fixture.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// What SDL2_image reads from a PNG, as 8-bit RGBA rows; empty when it refuses it.
Bytes libraryPixels(const Bytes& png, int* width = nullptr, int* height = nullptr) {
    // The stream only points into png, so the bytes must stay alive until it is closed.
    // IMG_LoadPNG_RW leaves the closing to its caller, whether it decodes the picture or refuses
    // it.
    SDL_RWops* rw = SDL_RWFromConstMem(png.data(), int(png.size()));
    SDL_Surface* decoded = IMG_LoadPNG_RW(rw);
    SDL_RWclose(rw);
    if (!decoded) return {};
    // RGBA32 means the bytes r, g, b, a in memory on any machine, and a file without alpha gets
    // 255, so every PNG comes out in one comparable shape.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    Bytes out;
    for (int y = 0; y < rgba->h; ++y) {
        // Surface rows may be padded up to pitch, so they are copied one at a time. In the packed
        // result pixel (x, y) starts at (y * w + x) * 4.
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        out.insert(out.end(), row, row + rgba->w * 4);
    }
    // The sizes are set only after a successful decode; a refused file leaves the caller's values
    // as they were.
    if (width) *width = rgba->w;
    if (height) *height = rgba->h;
    SDL_FreeSurface(rgba);
    return out;
}

// Packs a surface the way libraryPixels does, so the two results can be compared byte by byte. The
// surface stays the caller's to free.
Bytes surfaceRgba(SDL_Surface* surface) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    Bytes out;
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        out.insert(out.end(), row, row + rgba->w * 4);
    }
    SDL_FreeSurface(rgba);
    return out;
}

TEST(PngWriter, WritesThePixelsInEitherByteOrderAsTheLibraryReadsThem) {
    sdltest::OffscreenStage s;
    struct Size {
        std::uint32_t width, height;
    };
    // One pixel, odd sizes, and more than one round of the writer's output buffer.
    for (const Size size : {Size{1, 1}, Size{13, 7}, Size{4096, 20}, Size{64, 300}})
        for (bool bgra : {false, true})
            for (bool opaque : {false, true}) {
                SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height) +
                             (bgra ? " blue first" : " red first") + (opaque ? ", opaque" : ""));
                // Rows padded beyond the pixels, which the writer must skip; a mix of gradients, noise and
                // every alpha (or none but 255).
                const std::size_t pitch = size.width * 4 + 12;
                // At width 13 the pitch is 64: 52 bytes of pixels, then 12 of 0xEE. A writer that
                // took the rows as tightly packed would put this filler into the picture.
                Bytes pixels(pitch * size.height, 0xEE), expected;
                std::uint32_t noise = 12345;
                for (std::uint32_t y = 0; y < size.height; ++y)
                    for (std::uint32_t x = 0; x < size.width; ++x) {
                        // The fixed seed gives the same noise on every run, and unsigned overflow
                        // simply wraps. Green takes bits 16 to 23, because the lowest bits of such
                        // a generator repeat after a few steps.
                        noise = noise * 1103515245u + 12345u;
                        const std::uint8_t r = std::uint8_t(x * 3 + y), g = std::uint8_t(noise >> 16),
                                           b = std::uint8_t(y * 7),
                                           a = opaque ? 255 : std::uint8_t(x + y * 5);
                        std::uint8_t* p = pixels.data() + y * pitch + x * 4;
                        p[0] = bgra ? b : r;
                        p[1] = g;
                        p[2] = bgra ? r : b;
                        p[3] = a;
                        expected.insert(expected.end(), {r, g, b, a});
                    }
                const Bytes png = eng::encodePng({pixels.data(), pitch, size.width, size.height, bgra});
                const eng::PngReport report = eng::checkPng(png);
                EXPECT_EQ(report.verdict, eng::PngVerdict::Ok) << report.problem;
                // In PNG, colour type 2 is RGB and 6 is RGB with alpha. The first pixel of each
                // picture not made opaque has alpha 0, so type 6 is due even at 1x1.
                EXPECT_EQ(report.colour, opaque ? 2 : 6) << "an opaque picture is written without alpha";
                EXPECT_EQ(report.depth, 8);
                int width = 0, height = 0;
                EXPECT_EQ(libraryPixels(png, &width, &height), expected);
                EXPECT_EQ(width, int(size.width));
                EXPECT_EQ(height, int(size.height));
            }
}

// The screen is opaque: its picture is written without the alpha that blending left at translucent
// edges (SDL's rounding leaves 254 there).
TEST(PngWriter, APictureOfTheScreenIsWrittenOpaque) {
    sdltest::OffscreenStage s;
    const std::uint32_t width = 5, height = 3;
    Bytes pixels, expected;
    for (std::uint32_t i = 0; i < width * height; ++i) {
        // Alpha is 254 at i = 0, 4, 8 and 12, so 4 of the 15 pixels would count as translucent if
        // the picture were taken as it stands.
        const std::uint8_t r = std::uint8_t(i * 17), g = std::uint8_t(200 - i), b = std::uint8_t(i * 5),
                           a = i % 4 == 0 ? 254 : 255;
        pixels.insert(pixels.end(), {b, g, r, a});
        expected.insert(expected.end(), {r, g, b, 255});
    }
    eng::RgbaPixels image{pixels.data(), width * 4, width, height, true};
    // The same bytes are encoded before and after the flag is set, so the change from type 6 to
    // type 2 can come from the flag alone.
    EXPECT_EQ(eng::checkPng(eng::encodePng(image)).colour, 6) << "any other picture keeps its alpha";
    image.screen = true;
    const Bytes png = eng::encodePng(image);
    EXPECT_EQ(eng::checkPng(png).colour, 2);
    EXPECT_EQ(libraryPixels(png), expected);
}

TEST(PngWriter, AFileThatCannotBeWrittenSaysWhy) {
    const std::uint8_t pixel[4] = {1, 2, 3, 4};
    const eng::RgbaPixels image{pixel, 4, 1, 1, false};
    struct Case {
        std::string path, problem;
    };
    // The first path fails on opening, since its folder is missing. The second opens but fails on
    // writing: on Linux /dev/full refuses every write, so an error that comes after a successful
    // open must be reported too.
    for (const Case& c : {Case{(fs::temp_directory_path() / "no such folder" / "a.png").string(),
                               "No such file or directory"},
                          Case{"/dev/full", "No space left on device"}}) {
        std::string problem;
        EXPECT_FALSE(eng::writePng(c.path, image, problem)) << c.path;
        EXPECT_EQ(problem, c.problem) << c.path;
    }
}

TEST(PngFile, ACroppedImageComesBackAtTheSizeItIsDrawnWithItsMarginTransparent) {
    sdltest::OffscreenStage s;
    const fs::path file = fs::path(QUILLORA_ASSET_DIR) / "Play-Button.png";
    std::ifstream in(file, std::ios::binary);
    const Bytes png{std::istreambuf_iterator<char>(in), {}};
    const eng::PngReport report = eng::checkPngHeader(png);
    ASSERT_EQ(report.verdict, eng::PngVerdict::Ok);
    ASSERT_LT(report.width, report.fullWidth) << "the window's icon is stored cropped";
    int storedW = 0, storedH = 0;
    // The library's view of the stored part is the reference for everything inside the crop below.
    const Bytes stored = libraryPixels(png, &storedW, &storedH);

    std::string problem;
    SDL_Surface* whole = eng::loadPngFile(file.string(), problem);
    ASSERT_NE(whole, nullptr) << problem;
    EXPECT_EQ(whole->w, int(report.fullWidth));
    EXPECT_EQ(whole->h, int(report.fullHeight));
    const Bytes pixels = surfaceRgba(whole);
    for (int y = 0; y < whole->h; ++y)
        for (int x = 0; x < whole->w; ++x) {
            // The offsets are cast to int before subtracting, so a pixel left of or above the
            // stored part gives a negative sx or sy and counts as margin.
            const int sx = x - int(report.storedX), sy = y - int(report.storedY);
            const bool inside = sx >= 0 && sy >= 0 && sx < storedW && sy < storedH;
            const std::uint8_t* got = pixels.data() + (y * whole->w + x) * 4;
            const Bytes want = inside ? Bytes(stored.begin() + (sy * storedW + sx) * 4,
                                              stored.begin() + (sy * storedW + sx) * 4 + 4)
                                      : Bytes{0, 0, 0, 0};
            // ASSERT stops at the first wrong pixel; a shifted crop would otherwise print a
            // failure for nearly every one.
            ASSERT_EQ(Bytes(got, got + 4), want) << "at " << x << ", " << y;
        }
    SDL_FreeSurface(whole);

    EXPECT_EQ(eng::loadPngFile((fs::temp_directory_path() / "no such icon.png").string(), problem), nullptr);
    EXPECT_FALSE(problem.empty());
}

}  // namespace
