// How many calls into SDL a frame costs: quads of one image and blend mode go in one call, and a
// transition pastes its frozen outgoing scene instead of drawing it again each frame.
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/core/sprite.h"
#include "engine/stage/transitions.h"
#include "sdl_fixture.h"

using eng::Color4B;

namespace {

Color4B plain(int, int) {
    return {200, 100, 50, 255};
}

// Turned sprites go through SDL_RenderGeometry on every target (upright ones are copies on the
// software surface), so they show the batching.
std::unique_ptr<eng::Scene> turnedSprites(const std::vector<const char*>& images) {
    auto scene = eng::Scene::create();
    scene->addChild(eng::ColorLayer::create({0, 0, 80, 255}));
    float x = 60;
    for (const char* image : images) {
        auto* s = scene->addChild(eng::Sprite::create(image));
        s->setPosition(x, 500);
        s->setRotation(20);
        x += 60;
    }
    return scene;
}

TEST(SdlBatching, SpritesOfOneImageShareACallAndAChangeOfImageStartsAnother) {
    struct Case {
        const char* name;
        std::vector<const char*> images;
        int calls;  // the background fill counts one
    };
    const std::vector<Case> cases{
        {"ten of one image",
         {"a.png", "a.png", "a.png", "a.png", "a.png", "a.png", "a.png", "a.png", "a.png", "a.png"},
         2},
        {"two runs", {"a.png", "a.png", "a.png", "b.png", "b.png", "b.png"}, 3},
        {"alternating", {"a.png", "b.png", "a.png", "b.png"}, 5},
    };
    for (const Case& c : cases) {
        sdltest::OffscreenStage s;
        s.writePng("a.png", 32, 32, plain);
        s.writePng("b.png", 32, 32, plain);
        s.stage().runWithScene(turnedSprites(c.images));
        s.stage().runFrame(1.0f / 60);
        s.draw();
        EXPECT_EQ(s.target().renderer().drawCalls(), c.calls) << c.name;
        // Drawn all the same: the last sprite shows its colour at its centre.
        const float lastX = 60.0f * float(c.images.size());
        EXPECT_TRUE(sdltest::near(s.at({lastX, 500}), {200, 100, 50, 255}, 2)) << c.name;
    }
}

TEST(SdlBatching, ATransitionFramePastesTheFrozenSceneAndDrawsOnlyTheIncomingOne) {
    sdltest::OffscreenStage s;
    s.writePng("a.png", 32, 32, plain);
    s.writePng("b.png", 32, 32, plain);
    s.stage().runWithScene(turnedSprites({"a.png", "b.png", "a.png", "b.png"}));
    s.stage().runFrame(1.0f / 60);
    s.stage().replaceScene(eng::moveInLeft(1.0f, turnedSprites({"a.png", "a.png"})));
    s.stage().runFrame(1.0f / 60);
    s.draw();  // the first frame captures the outgoing scene (5 calls) once
    for (int frame = 0; frame < 3; ++frame) {
        s.stage().runFrame(1.0f / 60);
        s.draw();
        // One paste of the frozen scene, then the incoming scene's background and its one batch.
        EXPECT_EQ(s.target().renderer().drawCalls(), 3) << "frame " << frame;
    }
}

}  // namespace
