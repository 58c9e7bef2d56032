// An image stored without its transparent margin (a trIM chunk placing it) draws on the software
// renderer as the whole image did: as a quad turned and scaled, and as triangles naming the whole
// image's texture coordinates, as a particle effect's do.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>

#include "engine/gfx/renderer.h"
#include "engine/platform/sdl/sdl_offscreen.h"
#include "engine/platform/sdl/sdl_system.h"
#include "engine/platform/sdl/sdl_textures.h"
#include "png_builder.h"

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

}  // namespace
