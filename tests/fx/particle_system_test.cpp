// The particle node on the headless stage: motion of each emitter type, change over a particle's
// life, particles staying where they were born while the emitter moves, one batched draw, and effects
// that end by themselves leaving nothing behind.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/scene.h"
#include "engine/fx/particle_system.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/texture.h"
#include "tests/fx/plist_writer.h"
#include "tests/support/harness.h"

using eng::ParticleConfig;
using eng::ParticleSystem;
using eng::Vec2;

namespace {

// Keeps what the particle node hands to the renderer.
class CapturingRenderer : public eng::Renderer {
  public:
    // Holds copies of the vertices and indices, because the spans passed to drawTriangles() need
    // not outlive the call. The texture is a bare pointer, to be used while the particle system is
    // alive.
    struct Batch {
        const eng::Texture* texture;
        std::vector<eng::Vertex> vertices;
        std::vector<int> indices;
        eng::BlendMode blend;
    };
    std::vector<Batch> batches;

    // The overrides with empty bodies record nothing. A node that drew through one of them would
    // show up here as having no batch.
    void beginFrame(eng::Color4B) override {}
    void endFrame() override {}
    void drawTexture(const eng::Texture&, const eng::Rect&, eng::Size, const eng::AffineTransform&,
                     eng::Color4B, eng::BlendMode) override {}
    void fillRect(eng::Size, const eng::AffineTransform&, eng::Color4B) override {}
    void drawTriangles(const eng::Texture* texture, std::span<const eng::Vertex> vertices,
                       std::span<const int> indices, eng::BlendMode blend) override {
        batches.push_back(
            {texture, {vertices.begin(), vertices.end()}, {indices.begin(), indices.end()}, blend});
    }
    std::shared_ptr<eng::Texture> createTarget(int, int) override { return nullptr; }
    void pushTarget(const std::shared_ptr<eng::Texture>&) override {}
    void popTarget() override {}
    void setClip(const eng::Rect*) override {}
};

// Centre of each quad of a batch.
std::vector<Vec2> centres(const CapturingRenderer::Batch& batch) {
    std::vector<Vec2> out;
    // Four vertices make a quad, and their mean is the centre however the quad is turned. Writing
    // the test as i + 3 < size keeps it right for an empty batch, where size - 3 would wrap
    // around.
    for (std::size_t i = 0; i + 3 < batch.vertices.size(); i += 4) {
        Vec2 sum;
        for (std::size_t k = 0; k < 4; ++k) sum += batch.vertices[i + k].position;
        out.push_back(sum * 0.25f);
    }
    return out;
}

// One particle, born in the first frame and living 2 s, with nothing left to chance.
ParticleConfig singleParticle() {
    ParticleConfig c;
    // The rate is maxParticles / lifespan, here 120 / 2 = 60 a second, and emitting for 1/60 s
    // gives one particle. The three values belong together: changing one alone changes how many
    // are born.
    c.maxParticles = 120;
    c.lifespan = 2;
    c.duration = 1.0f / 60;
    c.startSize = 10;
    return c;
}

class ParticleNode : public ::testing::Test {
  protected:
    // Starts an empty scene, which the tests then move on with advance().
    void SetUp() override { harness_.run(eng::Scene::create()); }

    // Without a parent the system goes straight into the scene. The position is set before any
    // time passes, so the first particle is born at the right place.
    ParticleSystem* add(const ParticleConfig& config, Vec2 at, eng::Node* parent = nullptr) {
        auto* system = (parent ? parent : harness_.scene())->addChild(eng::make<ParticleSystem>(config));
        system->setPosition(at);
        return system;
    }
    // Draws with the node's world transform at full opacity, so the vertices come back in world
    // coordinates. With no batch the check fails but an empty batch is returned, as a function
    // with a result cannot use ASSERT. Call it only while particles are alive.
    CapturingRenderer::Batch drawn(ParticleSystem& system) {
        CapturingRenderer renderer;
        system.draw(renderer, system.nodeToWorldTransform(), 255);
        EXPECT_EQ(renderer.batches.size(), 1u) << "all particles go out in one batch";
        return renderer.batches.empty() ? CapturingRenderer::Batch{} : renderer.batches.front();
    }
    // Gives just the number of batches and accepts none, which is what a finished effect has to
    // show.
    int drawCalls(ParticleSystem& system) {
        CapturingRenderer renderer;
        system.draw(renderer, system.nodeToWorldTransform(), 255);
        return static_cast<int>(renderer.batches.size());
    }

    test::Harness harness_;
};

TEST_F(ParticleNode, EachEmitterMovesItsParticlesAsConfigured) {
    struct Motion {
        const char* what;
        // A plain function pointer, so the setups below must not capture anything.
        void (*setup)(ParticleConfig&);
        Vec2 expected;  // from the emitter after 0.5 s
    };
    // Worked out for 0.5 s of a 2 s life. Speed 120 covers 60 points, and speed 100 covers 50.
    // Gravity from rest gives half of 200 × 0.5², which is 25 down. The radius has done a quarter
    // of its way from 100 to 0, so it is 75. A turn of 180 degrees a second reaches 90 degrees,
    // which is straight up at radius 100.
    const Motion motions[] = {
        {"speed along angle 0", [](ParticleConfig& c) { c.speed = 120; }, {60, 0}},
        {"angle 90 is up the canvas",
         [](ParticleConfig& c) {
             c.angle = 90;
             c.speed = 100;
         },
         {0, 50}},
        {"gravity pulls down",
         [](ParticleConfig& c) {
             c.gravity = {0, -200};
         },
         {0, -25}},
        {"radius shrinks from max to min",
         [](ParticleConfig& c) {
             c.emitterType = ParticleConfig::Emitter::Radius;
             c.maxRadius = 100;
         },
         {75, 0}},
        {"radius turns by rotatePerSecond",
         [](ParticleConfig& c) {
             c.emitterType = ParticleConfig::Emitter::Radius;
             c.maxRadius = c.minRadius = 100;
             c.rotatePerSecond = 180;
         },
         {0, 100}},
    };
    for (const auto& motion : motions) {
        SCOPED_TRACE(motion.what);
        ParticleConfig config = singleParticle();
        motion.setup(config);
        auto* system = add(config, {300, 400});
        harness_.advance(0.5);
        ASSERT_EQ(system->liveParticles(), 1);
        auto at = centres(drawn(*system));
        ASSERT_EQ(at.size(), 1u);
        // The tolerance allows for motion computed in frames: at 120 points a second, 1.5 points
        // are 0.0125 s, less than one frame at 60 a second.
        EXPECT_NEAR(at[0].x, 300 + motion.expected.x, 1.5);
        EXPECT_NEAR(at[0].y, 400 + motion.expected.y, 1.5);
        system->removeFromParent();
    }
}

TEST_F(ParticleNode, SizeColourAndRotationMoveFromStartToFinish) {
    ParticleConfig config = singleParticle();
    config.startSize = 10;
    config.finishSize = 30;
    config.startColor = {1, 0, 0, 1};
    config.finishColor = {0, 0, 1, 0};
    config.rotationEnd = 90;
    auto* system = add(config, {100, 100});
    // Half of the 2 s life, so each value should be midway between its start and finish.
    harness_.advance(1.0);
    auto batch = drawn(*system);
    ASSERT_EQ(batch.vertices.size(), 4u);
    // Two triangles that share the diagonal from corner 0 to corner 2.
    EXPECT_EQ(batch.indices, (std::vector<int>{0, 1, 2, 0, 2, 3}));
    // The side from corner 0 to corner 1 lies along x when the particle is not turned, so its
    // length gives the size, midway between 10 and 30, and its direction gives the rotation.
    Vec2 edge = batch.vertices[1].position - batch.vertices[0].position;
    EXPECT_NEAR(std::hypot(edge.x, edge.y), 20, 0.5);
    // Halfway to 90 degrees, clockwise on screen like a node's rotation.
    EXPECT_NEAR(std::atan2(edge.y, edge.x) * 180 / 3.14159265, -45, 1);
    // Midway between 0 and 1 is 127.5 on the scale of 255. Red is still 128 at an alpha of 128, so
    // the colour is not multiplied by the alpha, which would give 64.
    EXPECT_NEAR(batch.vertices[0].color.r, 128, 3);
    EXPECT_NEAR(batch.vertices[0].color.b, 128, 3);
    EXPECT_NEAR(batch.vertices[0].color.a, 128, 3);
}

TEST_F(ParticleNode, EmitsMaxParticlesPerLifespan) {
    ParticleConfig config = singleParticle();
    config.duration = -1;
    config.maxParticles = 60;
    config.lifespan = 1;
    auto* system = add(config, {100, 100});
    harness_.advance(0.5);
    // 60 particles over a life of 1 s are 60 a second, so half a second gives 30.
    EXPECT_NEAR(system->liveParticles(), 30, 1);
    // Now 2.5 s have passed and births and deaths balance at maxParticles.
    harness_.advance(2.0);
    EXPECT_NEAR(system->liveParticles(), 60, 1);
    EXPECT_TRUE(system->isActive());
}

TEST_F(ParticleNode, StopLetsTheParticlesDieAndResetStartsAgain) {
    ParticleConfig config = singleParticle();
    config.duration = -1;
    config.maxParticles = 60;
    config.lifespan = 1;
    auto* system = add(config, {100, 100});
    harness_.advance(0.5);
    system->stopSystem();
    // At 0.9 s the oldest particle has not yet reached its life of 1 s, so there must still be
    // some.
    harness_.advance(0.4);
    EXPECT_GT(system->liveParticles(), 0) << "stopping ends the emission, not the particles";
    // The last one was born by 0.5 s and is gone by 1.5 s; this step reaches 1.6 s.
    harness_.advance(0.7);
    EXPECT_TRUE(system->isFinished());
    // A finished system takes itself off the updates, so resetSystem() has to sign it up again for
    // the count below to grow.
    EXPECT_FALSE(system->hasActionsOrTimers());

    system->resetSystem();
    harness_.advance(0.5);
    EXPECT_NEAR(system->liveParticles(), 30, 1);
    EXPECT_TRUE(system->isActive());
}

TEST_F(ParticleNode, ParticlesStayInTheParentsSpaceWhileTheEmitterMoves) {
    ParticleConfig config = singleParticle();
    config.duration = -1;
    // 180 over 3 s are 60 a second, so each half second leaves 30 particles. None of them dies
    // within the 1 s of this test, and with no speed set each stays where it was born.
    config.maxParticles = 180;
    config.lifespan = 3;
    auto* holder = harness_.scene()->addChild(eng::Node::create());
    auto* system = add(config, {100, 500}, holder);
    harness_.advance(0.5);
    system->setPosition(600, 500);
    harness_.advance(0.5);
    auto count = [&](float x) {
        // draw() receives the transform of the emitter, which by now stands at 600. It has to take
        // the emitter's own position out again for the old particles to appear at 100.
        auto at = centres(drawn(*system));
        return std::count_if(at.begin(), at.end(), [x](Vec2 p) { return std::abs(p.x - x) < 1; });
    };
    EXPECT_NEAR(count(100), 30, 1) << "the trail stays where it was left";
    EXPECT_NEAR(count(600), 30, 1);
    // Moving the parent carries its whole space along, trail included.
    holder->setPosition(0, -200);
    auto at = centres(drawn(*system));
    // No time passes after the parent moves: the drop from 500 to 300 comes from the transform
    // alone. all_of() is also true for an empty list, but the counts above have shown that there
    // are particles.
    EXPECT_TRUE(std::all_of(at.begin(), at.end(), [](Vec2 p) { return std::abs(p.y - 300) < 1; }));
}

TEST_F(ParticleNode, TheGamesFiniteEffectsEndAndLeaveNothing) {
    // create() is given bare file names, which are looked up under this root.
    eng::Assets::setRoot(test::assetDir().string());
    const char* finite[] = {"ExplodingRing.plist",
                            "dress.plist",
                            "Complete_Star_Blue_Particle.plist",
                            "ToolCompleteParticle.plist",
                            "attrection_star.plist",
                            "eyebrow.plist",
                            "like.plist"};
    for (const char* file : finite) {
        SCOPED_TRACE(file);
        auto* system = harness_.scene()->addChild(ParticleSystem::create(file));
        ASSERT_NE(system, nullptr);
        system->setPosition(384, 600);
        harness_.advance(0.1);
        EXPECT_GT(system->liveParticles(), 0);
        auto batch = drawn(*system);
        ASSERT_NE(batch.texture, nullptr) << "the embedded texture is used";
        EXPECT_EQ(batch.blend, system->config().blend);

        const auto& c = system->config();
        // The last particle is born when the duration ends and lives at most the lifespan plus its
        // variance. The extra 0.1 s covers the steps in frames.
        harness_.advance(c.duration + c.lifespan + c.lifespanVariance + 0.1);
        EXPECT_TRUE(system->isFinished());
        EXPECT_EQ(system->liveParticles(), 0);
        EXPECT_FALSE(system->hasActionsOrTimers()) << "a finished effect is no longer updated";
        // With no particles left there must be no draw call at all, not even an empty one.
        EXPECT_EQ(drawCalls(*system), 0);
    }
    for (const char* file : {"shower_particle.plist", "steam.plist"}) {
        SCOPED_TRACE(file);
        auto* system = harness_.scene()->addChild(ParticleSystem::create(file));
        ASSERT_NE(system, nullptr);
        harness_.advance(5);
        EXPECT_GT(system->liveParticles(), 0);
        // Births must not run ahead of the limit, even after 5 s of steady emission.
        EXPECT_LE(system->liveParticles(), system->config().maxParticles);
        EXPECT_TRUE(system->isActive());
    }
    // Covers every effect loaded above, so none of them may have logged anything.
    EXPECT_TRUE(harness_.logLines().empty()) << harness_.logLines().front();
}

TEST_F(ParticleNode, EffectsFromOneFileShareOneDecodedTexture) {
    eng::Assets::setRoot(test::assetDir().string());
    auto* first = harness_.scene()->addChild(ParticleSystem::create("ExplodingRing.plist"));
    auto* second = harness_.scene()->addChild(ParticleSystem::create("ExplodingRing.plist"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    harness_.advance(0.1);
    ASSERT_NE(drawn(*first).texture, nullptr);
    // Both systems are alive, so equal addresses mean one shared texture object.
    EXPECT_EQ(drawn(*first).texture, drawn(*second).texture);
}

TEST_F(ParticleNode, FindsItsTextureBesideTheFileAndGoesOnWithoutOne) {
    fxtest::TempDir dir;
    eng::Assets::setRoot(dir.path().string());
    auto png = fxtest::makePng(6, 3);
    dir.write("fx/puff.png", std::string(png.begin(), png.end()));
    auto keys = fxtest::gravityKeys();
    // The name has no directory, while the image lies in fx/: it has to be looked for beside the
    // description file.
    keys["textureFileName"] = fxtest::string("puff.png");
    dir.write("fx/puff.plist", fxtest::plist(keys));
    keys["textureFileName"] = fxtest::string("nothere.png");
    dir.write("fx/lost.plist", fxtest::plist(keys));
    dir.write("fx/broken.plist", "<plist><dict><key>maxParticles</key>");

    auto* puff = harness_.scene()->addChild(ParticleSystem::create("fx/puff.plist"));
    auto* lost = harness_.scene()->addChild(ParticleSystem::create("fx/lost.plist"));
    EXPECT_FALSE(ParticleSystem::create("fx/broken.plist"));
    ASSERT_NE(puff, nullptr);
    ASSERT_NE(lost, nullptr) << "a missing texture costs the look, not the effect";
    // This falls within the 0.5 s of emission, so both systems have particles; drawn() would fail
    // without any.
    harness_.advance(0.2);

    auto batch = drawn(*puff);
    ASSERT_NE(batch.texture, nullptr);
    // The sides differ, so a mix-up of width and height would show.
    EXPECT_EQ(batch.texture->width, 6);
    EXPECT_EQ(batch.texture->height, 3);
    // drawn() also demands one batch here, so the particles are still drawn, just without a
    // texture.
    EXPECT_EQ(drawn(*lost).texture, nullptr);

    auto lines = harness_.logLines();
    auto mentions = [&](const char* text) {
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& l) { return l.find(text) != std::string::npos; });
    };
    // Exactly one line for each fault, and each names the file concerned.
    EXPECT_EQ(mentions("nothere.png"), 1);
    EXPECT_EQ(mentions("broken.plist"), 1);
}

}  // namespace
