// The window's canvas letterboxed on a wide frame: drawn in the middle at 3:4, nothing on the bars,
// not even what the scene puts beyond the canvas's edge, and a saved picture is the canvas alone.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/sdl/sdl_renderer.h"
#include "engine/platform/sdl/sdl_system.h"

namespace {

constexpr eng::Color4B kWhite{255, 255, 255, 255}, kRed{255, 0, 0, 255}, kBlack{0, 0, 0, 255};

eng::Color4B pixel(SDL_Surface* s, int x, int y) {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
    SDL_GetRGBA(*reinterpret_cast<const std::uint32_t*>(row + x * 4), s->format, &r, &g, &b, &a);
    return {r, g, b, 255};
}

TEST(SdlLetterbox, AWideFrameShowsTheCanvasCentredWithEmptyBars) {
    eng::SdlSystem sdl;
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, 1200, 600, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(frame, nullptr);
    SDL_Renderer* software = SDL_CreateSoftwareRenderer(frame);
    ASSERT_NE(software, nullptr);
    {
        eng::SdlRenderer r(software);
        r.setFit(eng::FrameFit::Letterbox);
        r.setPresents(false);
        r.beginFrame(kBlack);
        r.fillRect({768, 1024}, eng::AffineTransform::identity(), kWhite);
        // Half of it beyond the canvas's left edge, turned so that it is drawn as triangles.
        eng::AffineTransform beyond = eng::AffineTransform::identity();
        beyond.tx = -200;
        beyond.ty = 400;
        r.fillRect({400, 100}, beyond, kRed);
        eng::AffineTransform turned{0, 1, -1, 0, 200, 100};
        r.fillRect({300, 600}, turned, kRed);
        const std::filesystem::path picture =
            std::filesystem::temp_directory_path() / "letterbox-picture.png";
        ASSERT_TRUE(r.savePng(picture.string()));
        r.endFrame();
        SDL_Surface* saved = IMG_Load(picture.c_str());
        ASSERT_NE(saved, nullptr);
        EXPECT_EQ(saved->w, 450) << "the canvas alone, at its size on the frame";
        EXPECT_EQ(saved->h, 600);
        SDL_FreeSurface(saved);
        std::filesystem::remove(picture);
    }
    // The canvas spans x 375 to 825; canvas y 450 is frame row 336.
    EXPECT_EQ(pixel(frame, 374, 100), kBlack);
    EXPECT_EQ(pixel(frame, 375, 100), kWhite);
    EXPECT_EQ(pixel(frame, 824, 100), kWhite);
    EXPECT_EQ(pixel(frame, 825, 100), kBlack);
    EXPECT_EQ(pixel(frame, 300, 336), kBlack) << "what lies beyond the canvas stays off the bar";
    EXPECT_EQ(pixel(frame, 380, 336), kRed);
    EXPECT_EQ(pixel(frame, 340, 500), kBlack) << "turned, too";
    EXPECT_EQ(pixel(frame, 380, 500), kRed);
    SDL_DestroyRenderer(software);
    SDL_FreeSurface(frame);
}

}  // namespace
