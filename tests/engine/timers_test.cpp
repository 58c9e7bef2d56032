#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "tests/support/harness.h"

namespace {

// Frame numbers on which a timer fired, counted from the frame it was set in.
struct Firings {
    std::vector<std::uint64_t> frames;
    std::uint64_t setIn = 0;
    void record(eng::Stage& stage) { frames.push_back(stage.frameCount() - setIn); }
};

TEST(Timers, OneShotFiresOnTheFrameItsDelayIsReached) {
    struct Case {
        float delay;
        std::uint64_t frame;
    } cases[] = {{1.0f, 60}, {0.5f, 30}, {10.0f, 600}, {0.0f, 1}, {0.01f, 1}, {0.02f, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay);
        test::Harness h;
        h.run(eng::Scene::create());
        h.frames(3);
        Firings fired;
        fired.setIn = h.stage().frameCount();
        h.scene()->scheduleOnce("t", c.delay, [&](float) { fired.record(h.stage()); });
        h.frames(700);
        EXPECT_EQ(fired.frames, std::vector<std::uint64_t>{c.frame});
    }
}

}  // namespace
