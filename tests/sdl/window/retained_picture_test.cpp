// The window's picture kept between frames on OpenGL (only what changed drawn again) has, frame after
// frame, exactly the pixels of the same frame drawn whole.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/sdl/blue_first_textures.h"
#include "engine/platform/sdl/sdl_renderer.h"
#include "gl_window.h"

using eng::AffineTransform;
using eng::BlendMode;
using eng::Color4B;
using eng::Rect;
using eng::SdlRenderer;
using eng::Texture;

namespace {

// A w × h texture made as the engine makes its images, whose texels follow pixel(x, y) (red in the low
// byte); its handle does not free it (the renderer's end does), so another handle can be made for the
// same SDL texture.
std::shared_ptr<Texture> makeTexture(SDL_Renderer* r, int w, int h,
                                     const std::function<std::uint32_t(int, int)>& pixel) {
    SDL_Texture* tex = eng::createImageTexture(r, w, h);
    if (!tex) return nullptr;
    std::vector<std::uint32_t> texels(std::size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = pixel(x, y);
            texels[std::size_t(y) * w + x] = (p & 0xff00ff00u) | (p & 0xffu) << 16 | (p >> 16 & 0xffu);
        }
    SDL_UpdateTexture(tex, nullptr, texels.data(), w * 4);
    auto t = std::make_shared<Texture>();
    t->name = "test";
    t->width = w;
    t->height = h;
    t->handle = std::shared_ptr<void>(tex, [](void*) {});
    return t;
}

std::uint32_t abgr(int r, int g, int b, int a) {
    return std::uint32_t(r) | std::uint32_t(g) << 8 | std::uint32_t(b) << 16 | std::uint32_t(a) << 24;
}

// A sprite of the frame: one of the textures drawn whole at (x, y), turned by angle degrees.
struct Sprite {
    std::size_t texture = 0;
    float x = 0, y = 0;
    float angle = 0;
    float scale = 1;
    Color4B tint{255, 255, 255, 255};
    BlendMode blend = BlendMode::Normal;
};

// What a frame draws, changed step by step.
struct Picture {
    Color4B clear{40, 60, 90, 255};
    std::vector<Sprite> sprites;
    // Sprites from clipFrom on are drawn inside clip.
    std::optional<Rect> clip;
    std::size_t clipFrom = 0;
    // A handful of untextured and textured triangles (particles) around this point.
    float particlesX = 300, particlesY = 300;
    // The first sprite is drawn into a target (captured: in this frame; ahead: before it, outside any
    // frame, as a transition captures its outgoing scene while the incoming one's images arrive) and
    // the target pasted under the others, as a transition pastes the scene it captured.
    bool pasted = false, captured = false, capturedAhead = false;
};

class Frames {
  public:
    explicit Frames(SDL_Renderer* r) : sdl_(r), full_(r), kept_(r) {
        full_.setKeepsPicture(false);
        full_.setPresents(false);
        kept_.setPresents(false);
        full_.setFit(eng::FrameFit::Letterbox);
        kept_.setFit(eng::FrameFit::Letterbox);
        // An opaque background, a translucent ramp, a soft disc, a checked square.
        textures.push_back(makeTexture(r, 768, 1024, [](int x, int y) {
            return abgr(x * 255 / 768, y * 255 / 1024, (x + y) % 256, 255);
        }));
        textures.push_back(
            makeTexture(r, 64, 48, [](int x, int y) { return abgr(250, 120, 30, x * 4 + y); }));
        textures.push_back(makeTexture(r, 40, 40, [](int x, int y) {
            const int d = (x - 20) * (x - 20) + (y - 20) * (y - 20);
            return abgr(30, 200, 240, d > 400 ? 0 : 255 - d / 2);
        }));
        textures.push_back(makeTexture(r, 33, 33, [](int x, int y) {
            return (x / 3 + y / 3) % 2 ? abgr(20, 20, 20, 255) : abgr(255, 255, 200, 200);
        }));
        textures[0]->opaque = true;
        // A panel with a translucent frame and an opaque middle, which hides what is under it.
        constexpr int kFrame = 8;
        textures.push_back(makeTexture(r, 240, 180, [](int x, int y) {
            const int edge = std::min(std::min(x, 239 - x), std::min(y, 179 - y));
            return edge < kFrame ? abgr(200, 40, 160, 30 + edge * 25) : abgr(x, y, 255 - x, 255);
        }));
        textures[4]->opaqueInside = Rect(kFrame, kFrame, 240 - 2 * kFrame, 180 - 2 * kFrame);
    }

    SdlRenderer& kept() { return kept_; }

    // Draws the picture whole and kept; false (after a failure naming the step) when they differ.
    bool expectSame(const Picture& p, const std::string& step) {
        const std::vector<std::uint32_t> want = draw(full_, p);
        const std::vector<std::uint32_t> got = draw(kept_, p);
        if (got.size() != want.size()) {
            ADD_FAILURE() << step << ": pictures of different sizes";
            return false;
        }
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(sdl_, &w, &h);
        for (std::size_t i = 0; i < got.size(); ++i)
            if (got[i] != want[i]) {
                ADD_FAILURE() << step << ": the kept picture differs from a full redraw first at ("
                              << int(i) % w << ", " << int(i) / w << ") from the top left";
                return false;
            }
        return true;
    }

    std::vector<std::shared_ptr<Texture>> textures;

  private:
    void drawSprites(SdlRenderer& r, const Picture& p, std::size_t from) {
        for (std::size_t i = from; i < p.sprites.size(); ++i) {
            if (p.clip && i == p.clipFrom) r.setClip(&*p.clip);
            // A veil over the background: a frame that costs enough to be worth keeping.
            if (i == 1) r.fillRect({768, 1024}, AffineTransform::identity(), {255, 255, 255, 60});
            const Sprite& s = p.sprites[i];
            const Texture& t = *textures[s.texture];
            const float c = std::cos(s.angle * 3.14159265f / 180), n = std::sin(s.angle * 3.14159265f / 180);
            const AffineTransform at{c * s.scale, -n * s.scale, n * s.scale, c * s.scale, s.x, s.y};
            r.drawTexture(t, Rect(0, 0, float(t.width), float(t.height)), {float(t.width), float(t.height)},
                          at, s.tint, s.blend);
        }
        if (p.clip) r.setClip(nullptr);
    }

    void capture(SdlRenderer& r, const Picture& p) {
        r.pushTarget(target_);
        Picture first;
        first.sprites = {p.sprites[0]};
        drawSprites(r, first, 0);
        r.popTarget();
    }

    std::vector<std::uint32_t> draw(SdlRenderer& r, const Picture& p) {
        if (p.pasted && !target_) target_ = r.createTarget(768, 1024);
        if (p.pasted && p.capturedAhead) capture(r, p);
        r.beginFrame(p.clear);
        std::size_t from = 0;
        if (p.pasted && !p.sprites.empty()) {
            if (p.captured) capture(r, p);
            r.drawTexture(*target_, Rect(0, 0, 768, 1024), {768, 1024}, AffineTransform::identity(),
                          {255, 255, 255, 255}, BlendMode::Normal);
            from = 1;
        }
        drawSprites(r, p, from);
        const float px = p.particlesX, py = p.particlesY;
        const std::vector<eng::Vertex> triangles{
            {{px, py}, {255, 0, 0, 160}, {0, 0}},
            {{px + 30, py}, {0, 255, 0, 160}, {1, 0}},
            {{px + 10.5f, py + 25}, {0, 0, 255, 160}, {0, 1}},
            {{px + 40, py + 40}, {255, 255, 0, 90}, {1, 1}},
        };
        const std::vector<int> order{0, 1, 2, 1, 3, 2};
        r.drawTriangles(nullptr, triangles, order, BlendMode::Normal);
        r.drawTriangles(textures[2].get(), triangles, order, BlendMode::Additive);
        r.endFrame();
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(sdl_, &w, &h);
        std::vector<std::uint32_t> pixels(std::size_t(w) * h);
        if (SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4) != 0)
            ADD_FAILURE() << "SDL_RenderReadPixels: " << SDL_GetError();
        return pixels;
    }

    SDL_Renderer* sdl_;
    SdlRenderer full_, kept_;
    std::shared_ptr<Texture> target_;
};

class RetainedPicture : public sdltest::OpenGlWindow {};

TEST_F(RetainedPicture, EachFrameEqualsAFullRedrawAsSpritesMoveComeGoAndChange) {
    sdltest::GlWindow& window = this->window();
    Frames frames(window.renderer());
    ASSERT_TRUE(frames.kept().keepsPicture());

    Picture p;
    p.sprites = {{0, 0, 0},         {1, 100, 100}, {2, 400.5f, 600.5f},
                 {1, 500, 200, 30}, {3, 650, 950}, {2, 60, 700}};
    // kept: drawn over the kept picture, only where it changed (the others are drawn whole).
    struct Step {
        const char* what;
        bool kept;
        std::function<void()> change;
    };
    const std::vector<Step> steps{
        {"the first frame", false, [] {}},
        {"the same frame again", false, [] {}},
        {"a sprite moved by a few pixels", true,
         [&] {
             p.sprites[1].x += 3;
             p.sprites[1].y -= 2;
         }},
        {"a sprite moved by half a pixel", true, [&] { p.sprites[2].x += 0.5f; }},
        {"two sprites far apart moved", true,
         [&] {
             p.sprites[1].y += 4;
             p.sprites[2].x -= 6;
         }},
        {"three sprites far apart moved", true,
         [&] {
             p.sprites[1].x += 1;
             p.sprites[2].y -= 3;
             p.particlesY += 2;
         }},
        {"five sprites far apart moved", true,
         [&] {
             for (std::size_t i = 1; i <= 5; ++i) p.sprites[i].y += 1;
         }},
        {"a sprite turned", true, [&] { p.sprites[3].angle = 37; }},
        {"a sprite appearing", true,
         [&] {
             p.sprites.push_back({3, 620, 820});
         }},
        {"a sprite appearing in the middle", true,
         [&] {
             p.sprites.insert(p.sprites.begin() + 2, {3, 50, 900});
         }},
        {"a sprite disappearing", true, [&] { p.sprites.erase(p.sprites.begin() + 2); }},
        {"a tint changed", true,
         [&] {
             p.sprites[2].tint = {255, 128, 128, 200};
         }},
        {"a blend mode changed", true, [&] { p.sprites[2].blend = BlendMode::Additive; }},
        {"two sprites changing places in the order", true, [&] { std::swap(p.sprites[1], p.sprites[2]); }},
        {"particles moving", true, [&] { p.particlesX += 7; }},
        {"a texture freed and another made for the same SDL texture", true,
         [&] {
             auto again = std::make_shared<Texture>(*frames.textures[2]);
             SDL_Texture* tex = SdlRenderer::sdlTexture(*again);
             again->handle = std::shared_ptr<void>(tex, [](void*) {});
             const std::vector<std::uint32_t> red(40 * 40, abgr(255, 0, 0, 255));
             SDL_UpdateTexture(tex, nullptr, red.data(), 40 * 4);
             frames.textures[2] = again;
         }},
        {"a clip set", true,
         [&] {
             p.clip = Rect(80, 80, 200, 150);
             p.clipFrom = 2;
         }},
        {"the clip moved", true, [&] { p.clip = Rect(100, 60, 200, 150); }},
        {"the clip gone", true, [&] { p.clip.reset(); }},
        {"the clear colour changed", false,
         [&] {
             p.clear = {90, 20, 20, 255};
         }},
        {"a frame drawing into a target", false,
         [&] {
             p.pasted = true;
             p.captured = true;
         }},
        // The frame that drew into the target is not compared with; the next is drawn whole into the
        // kept picture.
        {"the target pasted again, a sprite moved", false,
         [&] {
             p.captured = false;
             p.sprites[3].x += 5;
         }},
        {"a sprite moved after the target", false, [&] { p.sprites[3].y += 5; }},
        {"the target pasted as it was", true, [] {}},
        {"the target drawn again outside the frame, then pasted", false,
         [&] {
             p.capturedAhead = true;
             p.sprites[0].tint = {200, 255, 255, 255};
         }},
        {"the target pasted as it was again", true, [&] { p.capturedAhead = false; }},
        {"a sprite leaving the canvas", true, [&] { p.sprites[3].x = 760; }},
        {"a panel over the background, the veil and a whole sprite", true,
         [&] {
             p.sprites.push_back({4, 20, 640});
         }},
        {"the panel scaled, so filtered", true, [&] { p.sprites.back().scale = 1.25f; }},
        {"the panel moved off the sprite it hid", true, [&] { p.sprites.back().x += 150; }},
        {"the panel translucent", true,
         [&] {
             p.sprites.back().tint = {255, 255, 255, 200};
         }},
    };
    for (const Step& step : steps) {
        step.change();
        ASSERT_TRUE(frames.expectSame(p, step.what));
        if (step.kept)
            EXPECT_LT(frames.kept().drawnShare(), 0.5) << step.what;
        else
            EXPECT_EQ(frames.kept().drawnShare(), 1.0) << step.what;
    }
    // The kept picture is in use: a small change draws a small part of the canvas again.
    p.sprites[1].x += 1;
    ASSERT_TRUE(frames.expectSame(p, "a sprite moved by a pixel"));
    EXPECT_GT(frames.kept().drawnShare(), 0.0);
    EXPECT_LT(frames.kept().drawnShare(), 0.1);

    // Another window size: the picture is drawn whole again, letterboxed, and kept from there.
    SDL_SetWindowSize(window.window(), 700, 800);
    SDL_PumpEvents();
    ASSERT_TRUE(window.hasSize(700, 800));
    ASSERT_TRUE(frames.expectSame(p, "the window resized"));
    EXPECT_EQ(frames.kept().drawnShare(), 1.0);
    for (const char* step : {"a sprite moved in the resized window", "and moved again"}) {
        p.sprites[1].x += 2;
        ASSERT_TRUE(frames.expectSame(p, step));
    }
    EXPECT_LT(frames.kept().drawnShare(), 0.1);
}

// A frame that draws into a target (a transition picturing the screen it leaves) leaves nothing the
// kept picture can use: its texture goes then, and comes back when a frame is kept again.
TEST_F(RetainedPicture, AFrameDrawingIntoATargetLetsTheKeptPictureGoUntilAFrameIsKeptAgain) {
    sdltest::GlWindow& window = this->window();
    Frames frames(window.renderer());
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(window.renderer(), &w, &h);
    const std::size_t pictureBytes = std::size_t(w) * std::size_t(h) * 4;
    Picture p;
    p.sprites = {{0, 0, 0}, {1, 100, 100}, {2, 400.5f, 600.5f}};
    auto moveOn = [&](const char* step) {
        for (int i = 0; i < 3; ++i) {
            p.sprites[1].x += 3;
            ASSERT_TRUE(frames.expectSame(p, step));
        }
        EXPECT_LT(frames.kept().drawnShare(), 0.5) << step;
        EXPECT_EQ(frames.kept().keptPictureBytes(), pictureBytes) << step;
    };
    moveOn("before the capture");
    p.pasted = p.captured = true;
    ASSERT_TRUE(frames.expectSame(p, "a frame drawing into a target"));
    EXPECT_EQ(frames.kept().keptPictureBytes(), 0u);
    p.captured = false;
    moveOn("after the capture");
}

}  // namespace
