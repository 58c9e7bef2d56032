// Off-screen pixels of a small scene: where sprites land, colour layers, text, additive blending and
// the transitions, all through the real PNG and TTF loaders.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "engine/core/label.h"
#include "engine/core/scene.h"
#include "engine/core/sprite.h"
#include "engine/fx/particle_system.h"
#include "engine/platform/sdl/sdl_offscreen.h"
#include "engine/platform/sdl/sdl_system.h"
#include "engine/platform/sdl/sdl_textures.h"
#include "engine/stage/transitions.h"
#include "png_builder.h"
#include "sdl_fixture.h"

using eng::Color4B;
using eng::Vec2;
using sdltest::near;
using sdltest::str;

namespace {

constexpr int kImageW = 64, kImageH = 32;
constexpr Color4B kBlue{0, 0, 255, 255};

// Four quadrants, so a flip or a wrong turn shows: red/green across, blue added in the top half.
Color4B quadrant(int x, int y) {
    // From the top left, row by row, the colours are (255, 0, 255), (0, 255, 255), (255, 0, 0) and
    // (0, 255, 0). All four differ, and y counts down from the top of the image.
    return {std::uint8_t(x < kImageW / 2 ? 255 : 0), std::uint8_t(x >= kImageW / 2 ? 255 : 0),
            std::uint8_t(y < kImageH / 2 ? 255 : 0), 255};
}

// src at 128/255 over the blue background.
Color4B overBlue(Color4B src) {
    const float a = 128.0f / 255;
    // Adding 0.5 rounds to the nearest value instead of cutting down. For the red quadrant this
    // gives 255 * 128/255 = 128 in red and 255 * 127/255 = 127 in blue, so (128, 0, 127).
    const auto mix = [a](int s, int d) { return std::uint8_t(float(s) * a + float(d) * (1 - a) + 0.5f); };
    return {mix(src.r, 0), mix(src.g, 0), mix(src.b, 255), 255};
}

// The layer gets no size here and is expected to cover the canvas by itself; the corner probes of
// ColourLayersFillTheirRectangle check that.
std::unique_ptr<eng::Scene> filled(Color4B colour) {
    auto scene = eng::Scene::create();
    scene->addChild(eng::ColorLayer::create(colour));
    return scene;
}

TEST(SdlRender, TurnedScaledHalfTransparentSpriteLandsInsideItsBoundingBox) {
    sdltest::OffscreenStage s;
    // The file must be in the asset folder before the sprite asks for it by name.
    s.writePng("quad.png", kImageW, kImageH, quadrant);
    auto scene = filled(kBlue);
    auto* holder = scene->addChild(eng::Node::create());
    holder->setPosition(100, 50);  // the parent's offset must be drawn too
    auto* sprite = holder->addChild(eng::Sprite::create("quad.png"));
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition(250, 550);
    sprite->setScale(2.0f, 1.5f);
    sprite->setRotation(30);
    sprite->setOpacity(128);
    // The stage takes over the scene, which still owns the sprite, so the raw pointer stays usable
    // for the checks after drawing.
    s.stage().runWithScene(std::move(scene));
    s.stage().runFrame(1.0f / 60);
    s.draw();

    // Each quadrant's centre, in the sprite's own space, shows that quadrant blended over the blue.
    struct Probe {
        Vec2 local;
        int imageX, imageY;
    };
    // Local y goes up and image y goes down, so local 24 of 32 is image row 8. Probing the centres
    // keeps clear of the quadrants' borders, where filtering mixes neighbouring colours.
    const std::array probes{Probe{{16, 24}, 16, 8}, Probe{{48, 24}, 48, 8}, Probe{{16, 8}, 16, 24},
                            Probe{{48, 8}, 48, 24}};
    for (const Probe& p : probes) {
        // The probe point goes through the sprite's own scale, turn and offsets, so the drawn
        // pixels are checked against the node's geometry. The first probe wants (255, 0, 255) over
        // blue, which is (128, 0, 255).
        const Color4B got = s.at(sprite->convertToWorldSpace(p.local));
        const Color4B want = overBlue(quadrant(p.imageX, p.imageY));
        EXPECT_TRUE(near(got, want)) << "local (" << p.local.x << ", " << p.local.y << "): " << str(got)
                                     << " want " << str(want);
    }

    // Every touched pixel lies inside the bounding box, and the box is tight.
    const eng::Rect box = sprite->boundingBox();  // in the holder's space
    // The holder is only moved, not scaled or turned, so adding its offset is enough to get canvas
    // coordinates. The 128 by 48 sprite turned by 30 degrees needs a box of about 135 by 106.
    const eng::Rect world(box.minX() + 100, box.minY() + 50, box.size.width, box.size.height);
    // The limits start inside out, so the first touched pixel sets them all. If nothing was drawn
    // they stay far off and the comparisons fail.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (int y = 0; y < 1024; ++y)
        for (int x = 0; x < 768; ++x) {
            const Color4B c = s.target().pixel(x, y);
            if (near(c, kBlue, 2)) continue;
            // A pixel covers a whole unit: column x spans x to x + 1, and row y, counted from the
            // top, spans canvas heights 1024 - (y + 1) to 1024 - y. Leaving out the + 1 would make
            // the box one unit too small.
            minX = std::min(minX, float(x));
            maxX = std::max(maxX, float(x + 1));
            minY = std::min(minY, 1024.0f - float(y + 1));
            maxY = std::max(maxY, 1024.0f - float(y));
        }
    EXPECT_NEAR(minX, world.minX(), 2);
    EXPECT_NEAR(maxX, world.maxX(), 2);
    EXPECT_NEAR(minY, world.minY(), 2);
    EXPECT_NEAR(maxY, world.maxY(), 2);
    // A turned rectangle leaves the corners of its box empty.
    EXPECT_TRUE(near(s.at({world.minX() + 3, world.minY() + 3}), kBlue, 2));
    EXPECT_TRUE(near(s.at({world.maxX() - 3, world.maxY() - 3}), kBlue, 2));
}

TEST(SdlRender, ColourLayersFillTheirRectangle) {
    sdltest::OffscreenStage s;
    auto scene = filled({10, 200, 30, 255});
    auto* inset = scene->addChild(eng::ColorLayer::create({250, 250, 0, 255}));
    inset->setContentSize({200, 100});
    inset->setPosition(500, 20);
    s.stage().runWithScene(std::move(scene));
    s.stage().runFrame(1.0f / 60);
    s.draw();
    struct Probe {
        Vec2 canvas;
        Color4B want;
    };
    // The inset covers 500 to 700 across and 20 to 120 up, with its position as the lower left
    // corner. The probes sit one unit inside two opposite corners and two units beyond the right
    // and top edges.
    const std::array probes{
        Probe{{1, 1}, {10, 200, 30, 255}},     Probe{{767, 1023}, {10, 200, 30, 255}},
        Probe{{384, 512}, {10, 200, 30, 255}}, Probe{{501, 21}, {250, 250, 0, 255}},
        Probe{{699, 119}, {250, 250, 0, 255}}, Probe{{702, 60}, {10, 200, 30, 255}},
        Probe{{600, 122}, {10, 200, 30, 255}},
    };
    for (const Probe& p : probes)
        EXPECT_TRUE(near(s.at(p.canvas), p.want, 2))
            << "(" << p.canvas.x << ", " << p.canvas.y << "): " << str(s.at(p.canvas));
}

TEST(SdlRender, LabelDrawsItsTextInsideItsBox) {
    sdltest::OffscreenStage s;
    // Fails right here on a machine that lacks the system font, before a missing label could
    // confuse the result.
    ASSERT_TRUE(s.copyFont("fonts/sans.ttf"));
    auto scene = filled({0, 0, 0, 255});
    auto* label = scene->addChild(eng::Label::createWithTTF("Quillora", "fonts/sans.ttf", 64));
    ASSERT_NE(label, nullptr);
    label->setPosition(384, 512);
    s.stage().runWithScene(std::move(scene));
    s.stage().runFrame(1.0f / 60);
    s.draw();

    const eng::Rect box = label->boundingBox();
    // An empty label would have nothing outside its box and pass the last check, so a real width
    // is demanded first.
    ASSERT_GT(box.size.width, 100);
    int inside = 0, outside = 0;
    for (int y = 0; y < 1024; ++y)
        for (int x = 0; x < 768; ++x) {
            // Only pixels at least half bright count as text; the faint fringe of smoothed glyph
            // edges is ignored.
            if (s.target().pixel(x, y).r < 128) continue;
            // The pixel's centre is tested, with y turned upwards: row 0 lies at height 1023.5.
            const Vec2 canvas{float(x) + 0.5f, 1024 - float(y) - 0.5f};
            (box.containsPoint(canvas) ? inside : outside)++;
        }
    EXPECT_GT(inside, 500);
    EXPECT_EQ(outside, 0);
}

TEST(SdlRender, AdditiveTrianglesBrightenWhatIsBelowAndNormalOnesCoverIt) {
    struct Case {
        eng::BlendMode blend;
        Color4B want;
    };
    // Additive sums the channels with the grey below: 100 + 80 = 180, then 190 and 200. Normal
    // shows the particle's own colour, since its alpha is 255.
    for (const Case& c : {Case{eng::BlendMode::Additive, {180, 190, 200, 255}},
                          Case{eng::BlendMode::Normal, {80, 90, 100, 255}}}) {
        sdltest::OffscreenStage s;
        s.stage().runWithScene(filled({100, 100, 100, 255}));
        s.stage().runFrame(1.0f / 60);
        eng::SdlRenderer& r = s.target().renderer();
        // The frame is built by hand because the triangle must come after the scene within the
        // same frame; s.draw() would end the frame before it.
        r.beginFrame({0, 0, 0, 255});
        eng::drawTree(*s.stage().runningScene(), r);
        const Color4B particle{80, 90, 100, 255};
        // The slanted edge runs along x + y = 500. The probe (150, 150) sums to 300 and is inside,
        // while (500, 500) is well outside.
        const std::array<eng::Vertex, 3> triangle{
            {{{100, 100}, particle, {}}, {{400, 100}, particle, {}}, {{100, 400}, particle, {}}}};
        const std::array<int, 3> indices{0, 1, 2};
        r.drawTriangles(nullptr, triangle, indices, c.blend);
        r.endFrame();
        EXPECT_TRUE(near(s.at({150, 150}), c.want, 3)) << str(s.at({150, 150}));
        EXPECT_TRUE(near(s.at({500, 500}), {100, 100, 100, 255}, 2)) << "outside the triangle";
    }
}

TEST(SdlRender, AdditiveParticleSystemBrightensAndANormalOneCovers) {
    struct Case {
        eng::BlendMode blend;
        bool brighter;
    };
    for (const Case& c : {Case{eng::BlendMode::Additive, true}, Case{eng::BlendMode::Normal, false}}) {
        sdltest::OffscreenStage s;
        s.writePng("spark.png", 16, 16, [](int, int) { return Color4B{255, 255, 255, 255}; });
        eng::ParticleConfig config;
        config.maxParticles = 40;
        config.lifespan = 10;
        config.startSize = config.finishSize = 60;
        // The texture is white, so a particle shows this colour unchanged: 0.3 * 255 is 76.5,
        // hence the 77 expected below.
        config.startColor = config.finishColor = {0.3f, 0.3f, 0.3f, 1.0f};
        config.blend = c.blend;
        config.textureFileName = "spark.png";
        auto scene = filled({100, 100, 100, 255});
        auto* fx = scene->addChild(eng::make<eng::ParticleSystem>(config));
        ASSERT_NE(fx, nullptr);
        fx->setPosition(384, 512);
        s.stage().runWithScene(std::move(scene));
        // Half a second gives the system time to emit, and is short against the lifespan of 10.
        // The check after it makes sure that the centre is not judged without particles.
        for (int i = 0; i < 30; ++i) s.stage().runFrame(1.0f / 60);
        ASSERT_GT(fx->liveParticles(), 0);
        s.draw();
        const Color4B centre = s.at({384, 512});
        // One additive particle gives about 100 + 77 = 177 and each overlapping one adds more, so
        // only a lower limit can be set. Opaque normal ones give 77 however many overlap.
        if (c.brighter)
            EXPECT_GT(centre.r, 150) << "additive over grey: " << str(centre);
        else
            EXPECT_TRUE(near(centre, {77, 77, 77, 255}, 4)) << "normal over grey: " << str(centre);
        EXPECT_TRUE(near(s.at({384, 700}), {100, 100, 100, 255}, 2)) << "away from the particles";
    }
}

// Transitions ask for two canvas-sized targets every frame; they must not cost two new textures each.
// Drawn any way under a tint of alpha 0, an image leaves the picture as it was, and costs no call.
TEST(SdlRender, AnImageUnderAWhollyTransparentTintLeavesThePictureAsItWas) {
    // Locals are destroyed in reverse order, so the textures go before the renderer they were made
    // with, and SDL goes last.
    eng::SdlSystem sdl;
    auto offscreen = eng::SdlOffscreen::create();
    eng::SdlRenderer& r = offscreen->renderer();
    eng::SdlTextures textures(r.sdl());
    eng::ImageProblem problem;
    // The empty braces keep PngLayout's defaults, an 8 by 8 picture with alpha that varies from
    // pixel to pixel.
    const auto image = textures.loadMemory("i.png", sdltest::buildPng({}), problem);
    ASSERT_TRUE(image) << problem.why;
    const Color4B clear{40, 60, 90, 255};
    // Near the canvas' top left, which is the surface's (the canvas has y up).
    const std::array<eng::AffineTransform, 3> ways{eng::AffineTransform{1, 0, 0, 1, 20, 990},
                                                   eng::AffineTransform{3, 0, 0, 3, 40, 950},
                                                   eng::AffineTransform{2, 1, -1, 2, 120, 980}};
    for (const eng::BlendMode blend : {eng::BlendMode::Normal, eng::BlendMode::Additive})
        for (const eng::AffineTransform& t : ways)
            for (const std::uint8_t alpha : {std::uint8_t(0), std::uint8_t(255)}) {
                r.beginFrame(clear);
                r.drawTexture(*image, {0, 0, 8, 8}, {8, 8}, t, {255, 255, 255, alpha}, blend);
                r.endFrame();
                int changed = 0;
                // The three placements stay within columns 20 to 150 and rows 20 to 75, so this
                // corner holds them whole. The comparison is exact, with no tolerance.
                for (int y = 0; y < 128; ++y)
                    for (int x = 0; x < 192; ++x) changed += offscreen->pixel(x, y) == clear ? 0 : 1;
                SCOPED_TRACE("blend " + std::to_string(int(blend)) + ", a " + std::to_string(t.a) +
                             ", alpha " + std::to_string(alpha));
                if (alpha == 0) {
                    EXPECT_EQ(changed, 0);
                    // Alpha 0 comes round again after frames that did draw, so this also needs the
                    // count to start anew with each frame.
                    EXPECT_EQ(r.drawCalls(), 0);
                } else {
                    // The smallest placement covers 64 pixels, and more than 40 of them must
                    // differ from the background.
                    EXPECT_GT(changed, 40) << "the image shows";
                }
            }
}

TEST(SdlRender, ARenderTargetNobodyHoldsIsHandedOutAgainCleared) {
    sdltest::OffscreenStage s;
    eng::SdlRenderer& r = s.target().renderer();
    const eng::Size canvas{768, 1024};
    const eng::AffineTransform identity{1, 0, 0, 1, 0, 0};
    r.beginFrame(kBlue);
    auto held = r.createTarget(768, 1024);
    auto painted = r.createTarget(768, 1024);
    ASSERT_TRUE(held && painted);
    EXPECT_NE(held->handle, painted->handle) << "a target still held is never shared";
    r.pushTarget(painted);
    r.fillRect(canvas, identity, {255, 0, 0, 255});
    r.popTarget();
    // Kept only to compare addresses later; it is not dereferenced once the target is released.
    const void* released = painted->handle.get();
    // Drops the test's hold on the target, which is what makes it free to be handed out again.
    painted.reset();

    auto again = r.createTarget(768, 1024);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->handle.get(), released);
    EXPECT_NE(r.createTarget(64, 64)->handle.get(), released) << "another size is another texture";
    // Pushed again, it starts empty: none of the red drawn into it before shows over the blue.
    r.pushTarget(again);
    r.popTarget();
    // Nothing is drawn between the push and the pop, so blending the target must leave the blue.
    // Leftover red was painted with alpha 255 and would cover it.
    r.drawTexture(*again, eng::Rect(0, 0, 768, 1024), canvas, identity, {255, 255, 255, 255},
                  eng::BlendMode::Normal);
    r.endFrame();
    EXPECT_TRUE(near(s.at({384, 512}), kBlue, 2)) << str(s.at({384, 512}));
}

// The warm-up before the first frame draws unseen: the frame after it shows only its own drawing, and
// the target it made is the one the first transition gets.
TEST(SdlRender, TheWarmUpLeavesNothingOnTheNextFrameAndKeepsItsTargetForTheFirstTransition) {
    sdltest::OffscreenStage s;
    eng::SdlRenderer& r = s.target().renderer();
    r.warmUp();
    auto target = r.createTarget(768, 1024);
    ASSERT_TRUE(target);
    const void* first = target->handle.get();
    // The target must be let go before the next request, because one that is still held is not
    // shared.
    target.reset();
    EXPECT_EQ(r.createTarget(768, 1024)->handle.get(), first);
    r.beginFrame(kBlue);
    r.endFrame();
    // Two points near the left corners and one in the middle, with tolerance 0, so even a faint
    // trace of the warm-up fails.
    for (const eng::Vec2 p : {eng::Vec2{0.5f, 0.5f}, eng::Vec2{1.5f, 1023.5f}, eng::Vec2{384, 512}})
        EXPECT_TRUE(near(s.at(p), kBlue, 0)) << str(s.at(p));
}

TEST(SdlRender, TransitionsHalfWayShowBothScenesWhereTheyBelong) {
    // The old scene has no blue and the new one no red, so each probe tells which of them it
    // shows.
    constexpr Color4B kOld{220, 0, 0, 255}, kNew{0, 0, 220, 255};
    using Make = std::unique_ptr<eng::TransitionScene> (*)(float, std::unique_ptr<eng::Scene>);
    struct Case {
        const char* name;
        Make make;
        Vec2 newAt, oldAt;
    };
    // Canvas y goes up, so in the vertical wipe the new scene is expected near the bottom, at
    // height 100.
    const std::array cases{
        Case{"move in from the left", eng::moveInLeft, {100, 500}, {600, 500}},
        Case{"move in from the right", eng::moveInRight, {600, 500}, {100, 500}},
        Case{"horizontal wipe", eng::progressHorizontal, {100, 500}, {600, 500}},
        Case{"vertical wipe", eng::progressVertical, {384, 100}, {384, 900}},
        Case{"page turn backwards", eng::pageTurnBackward, {100, 500}, {700, 500}},
    };
    for (const Case& c : cases) {
        sdltest::OffscreenStage s;
        // The old scene has to be running first, so that the transition has something to leave.
        s.stage().runWithScene(filled(kOld));
        s.stage().runFrame(1.0f / 60);
        s.stage().replaceScene(c.make(1.0f, filled(kNew)));
        // 31 frames of 1/60 come to about 0.52 of the one second transition. The probes lie at
        // least 216 units from the canvas' middle line, so the extra frame past half way does not
        // matter.
        for (int i = 0; i < 31; ++i) s.stage().runFrame(1.0f / 60);
        s.draw();
        const Color4B atNew = s.at(c.newAt), atOld = s.at(c.oldAt);
        EXPECT_TRUE(near(atNew, kNew, 4)) << c.name << ": new scene side shows " << str(atNew);
        // The turning page is shaded, so only its hue is checked.
        EXPECT_GT(atOld.r, 100) << c.name << ": old scene side shows " << str(atOld);
        // Shading may darken the red but adds no blue; more than a trace would mean that the new
        // scene shows here.
        EXPECT_LT(atOld.b, 20) << c.name << ": old scene side shows " << str(atOld);
    }
}

}  // namespace
