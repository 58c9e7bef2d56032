// An image stored without its transparent margin (a trIM chunk placing it) draws on the software
// renderer as the whole image did: as a quad turned and scaled, and as triangles naming the whole
// image's texture coordinates, as a particle effect's do.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "engine/gfx/renderer.h"
#include "engine/platform/sdl/sdl_offscreen.h"
#include "engine/platform/sdl/sdl_system.h"
#include "engine/platform/sdl/sdl_textures.h"
#include "png_builder.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

namespace {

using sdltest::Bytes;

// A 32 × 32 image whose only pixels are an 8 × 8 square at (12, 12), shaded so a texel off shows.
unsigned square(int x, int y, int c) {
    if (x < 12 || x >= 20 || y < 12 || y >= 20) return 0;
    return c == 3 ? 255u : unsigned(40 + 20 * (x - 12) + (c == 1 ? 15 * (y - 12) : 0));
}

Bytes whole() {
    sdltest::PngLayout layout;
    layout.width = layout.height = 32;
    layout.sample = square;
    return sdltest::buildPng(layout);
}

// The same stored as the asset build stores it: the square and a transparent border, at (11, 11).
Bytes cropped() {
    sdltest::PngLayout layout;
    layout.width = layout.height = 10;
    layout.sample = [](int x, int y, int c) { return square(x + 11, y + 11, c); };
    const Bytes plain = sdltest::buildPng(layout);
    Bytes out(plain.begin(), plain.begin() + 33);
    sdltest::appendChunk(out, "trIM", {0, 0, 0, 32, 0, 0, 0, 32, 0, 0, 0, 11, 0, 0, 0, 11});
    out.insert(out.end(), plain.begin() + 33, plain.end());
    return out;
}

std::vector<eng::Color4B> picture(eng::SdlOffscreen& offscreen,
                                  const std::function<void(eng::Renderer&)>& draw) {
    eng::SdlRenderer& r = offscreen.renderer();
    r.beginFrame({0, 0, 0, 255});
    draw(r);
    r.endFrame();
    std::vector<eng::Color4B> out;
    for (int y = 0; y < offscreen.height(); ++y)
        for (int x = 0; x < offscreen.width(); ++x) out.push_back(offscreen.pixel(x, y));
    return out;
}

int differing(const std::vector<eng::Color4B>& a, const std::vector<eng::Color4B>& b) {
    int n = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        n += std::abs(a[i].r - b[i].r) > 2 || std::abs(a[i].g - b[i].g) > 2 || std::abs(a[i].b - b[i].b) > 2;
    return n;
}

TEST(CroppedTexture, DrawsAsTheWholeImageTurnedScaledAndAsTriangles) {
    eng::SdlSystem sdl;
    auto offscreen = eng::SdlOffscreen::create(192, 256);
    eng::SdlTextures textures(offscreen->renderer().sdl());
    eng::ImageProblem problem;
    const auto full = textures.loadMemory("whole.png", whole(), problem);
    const auto crop = textures.loadMemory("cropped.png", cropped(), problem);
    ASSERT_TRUE(full && crop) << problem.why;
    EXPECT_EQ(crop->width, 32);
    EXPECT_EQ(crop->height, 32);
    EXPECT_EQ(crop->stored, eng::Rect(11, 11, 10, 10));

    const float turn = 0.5f, k = 10;
    const eng::AffineTransform t{
        k * std::cos(turn), -k * std::sin(turn), k * std::sin(turn), k * std::cos(turn), 300, 400};
    auto quad = [&](const eng::Texture& tex) {
        return [&](eng::Renderer& r) {
            r.drawTexture(tex, {0, 0, 32, 32}, {32, 32}, t, {255, 255, 255, 200}, eng::BlendMode::Normal);
        };
    };
    auto triangles = [&](const eng::Texture& tex) {
        return [&](eng::Renderer& r) {
            const eng::Color4B c{255, 255, 255, 255};
            const std::array<eng::Vertex, 4> v{{{t.apply({0, 0}), c, {0, 1}},
                                                {t.apply({32, 0}), c, {1, 1}},
                                                {t.apply({32, 32}), c, {1, 0}},
                                                {t.apply({0, 32}), c, {0, 0}}}};
            const std::array<int, 6> i{0, 1, 3, 1, 2, 3};
            r.drawTriangles(&tex, v, i, eng::BlendMode::Normal);
        };
    };
    const auto wholeQuad = picture(*offscreen, quad(*full));
    EXPECT_EQ(differing(wholeQuad, picture(*offscreen, quad(*crop))), 0);
    const auto wholeTriangles = picture(*offscreen, triangles(*full));
    EXPECT_EQ(differing(wholeTriangles, picture(*offscreen, triangles(*crop))), 0);
    EXPECT_GT(differing(wholeTriangles, picture(*offscreen, [](eng::Renderer&) {})), 100)
        << "the square shows";
}

// A 64 × 64 image: an opaque 40 × 40 square at (12, 12) shaded so a texel off shows, in a ring six
// texels wide fading out, and a transparent margin; stored cropped as the asset build stores it.
unsigned ringed(int x, int y, int c) {
    const int edge = std::min({x - 6, y - 6, 57 - x, 57 - y});
    if (edge < 0) return 0;
    if (c == 3) return edge >= 6 ? 255u : unsigned(40 + 30 * edge);
    return unsigned(c == 0 ? 40 + 3 * x : c == 1 ? 30 + 3 * y : 100 + x + y);
}

Bytes ringedPng(bool crop) {
    sdltest::PngLayout layout;
    layout.width = layout.height = crop ? 54 : 64;
    layout.sample = [crop](int x, int y, int c) { return crop ? ringed(x + 5, y + 5, c) : ringed(x, y, c); };
    const Bytes plain = sdltest::buildPng(layout);
    if (!crop) return plain;
    Bytes out(plain.begin(), plain.begin() + 33);
    sdltest::appendChunk(out, "trIM", {0, 0, 0, 64, 0, 0, 0, 64, 0, 0, 0, 5, 0, 0, 0, 5});
    out.insert(out.end(), plain.begin() + 33, plain.end());
    return out;
}

// A turned image with an opaque inside is drawn in parts, the inside unblended: the very pixels plain SDL
// gives drawing the image as rendered, uncropped, as the same two triangles.
TEST(CroppedTexture, ATurnedImagesOpaqueInsideDrawsAsPlainSdlDrawsTheWholeImage) {
    eng::SdlSystem sdl;
    auto offscreen = eng::SdlOffscreen::create(768, 1024);
    eng::SdlRenderer& r = offscreen->renderer();
    eng::SdlTextures textures(r.sdl());
    eng::ImageProblem problem;
    const auto crop = textures.loadMemory("ringed.png", ringedPng(true), problem);
    ASSERT_TRUE(crop) << problem.why;
    EXPECT_EQ(crop->opaqueInside, eng::Rect(7, 7, 40, 40)) << "the square, in the stored pixels";

    for (const float turn : {0.2f, -0.6f}) {
        SCOPED_TRACE("turned by " + std::to_string(turn));
        const float k = 4;
        const eng::AffineTransform t{
            k * std::cos(turn), -k * std::sin(turn), k * std::sin(turn), k * std::cos(turn), 300, 500};
        const eng::Color4B white{255, 255, 255, 255};
        const auto drawn = picture(*offscreen, [&](eng::Renderer& to) {
            to.drawTexture(*crop, {0, 0, 64, 64}, {64, 64}, t, white, eng::BlendMode::Normal);
        });
        EXPECT_GT(r.drawCalls(), 1) << "drawn in parts";

        // Plain SDL: the whole image as SDL2_image decodes it, the quad's corners in pixels from the top.
        const Bytes whole = ringedPng(false);
        SDL_Texture* plain =
            IMG_LoadTexture_RW(r.sdl(), SDL_RWFromConstMem(whole.data(), int(whole.size())), 1);
        ASSERT_NE(plain, nullptr) << IMG_GetError();
        SDL_SetTextureBlendMode(plain, SDL_BLENDMODE_BLEND);
        auto corner = [&](float x, float y, float u, float v) {
            const eng::Vec2 p = t.apply({x, y});
            return SDL_Vertex{{p.x, 1024 - p.y}, {255, 255, 255, 255}, {u, v}};
        };
        const std::array<SDL_Vertex, 4> v{corner(0, 0, 0, 1), corner(64, 0, 1, 1), corner(64, 64, 1, 0),
                                          corner(0, 64, 0, 0)};
        const std::array<int, 6> i{0, 1, 3, 1, 2, 3};
        const auto expected = picture(*offscreen, [&](eng::Renderer&) {
            SDL_RenderGeometry(r.sdl(), plain, v.data(), 4, i.data(), 6);
        });
        SDL_DestroyTexture(plain);
        EXPECT_EQ(differing(drawn, expected), 0);
        EXPECT_GT(differing(expected, picture(*offscreen, [](eng::Renderer&) {})), 10000)
            << "the image shows";
    }
}

}  // namespace
