#include <gtest/gtest.h>

#include "tests/engine/engine_fixture.h"

namespace {

using Timers = test::EngineTest;

// Frames after the one the timer was set in.
std::uint64_t since(test::Harness& h, std::uint64_t start) {
    return h.stage().frameCount() - start;
}

TEST_F(Timers, OneShotFiresOnTheFrameItsDelayIsReached) {
    struct Case {
        float delay;
        std::uint64_t frame;
    } cases[] = {{1.0f, 60}, {0.5f, 30}, {10.0f, 600}, {0.0f, 1}, {0.01f, 1}, {0.02f, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay);
        std::vector<std::uint64_t> fired;
        const std::uint64_t start = h.stage().frameCount();
        scene->scheduleOnce("t", c.delay, [&](float) { fired.push_back(since(h, start)); });
        h.frames(700);
        EXPECT_EQ(fired, std::vector<std::uint64_t>{c.frame});
        EXPECT_FALSE(scene->isScheduled("t"));
    }
}

TEST_F(Timers, AskingAgainWhilePendingKeepsTheStartAndReplacesTheDelay) {
    struct Case {
        int askAgainAfter;  // frames
        float newDelay;
        std::uint64_t frame;  // counted from the first request
    } cases[] = {{30, 2.0f, 120}, {30, 0.25f, 31}, {59, 1.0f, 60}, {10, 0.5f, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.askAgainAfter);
        std::vector<std::string> fired;
        const std::uint64_t start = h.stage().frameCount();
        scene->scheduleOnce("gate", 1.0f,
                            [&](float) { fired.push_back("first " + std::to_string(since(h, start))); });
        h.frames(c.askAgainAfter);
        scene->scheduleOnce("gate", c.newDelay, [&](float) { fired.push_back("second"); });
        h.frames(200);
        EXPECT_EQ(fired, std::vector<std::string>{"first " + std::to_string(c.frame)});
    }
}

TEST_F(Timers, PerFrameTimerRunsFromTheNextFrameUntilUnscheduled) {
    int calls = 0;
    float lastDt = 0;
    scene->schedule("tick", [&](float dt) {
        ++calls;
        lastDt = dt;
    });
    EXPECT_EQ(calls, 0);
    h.frames(10);
    EXPECT_EQ(calls, 10);
    EXPECT_FLOAT_EQ(lastDt, 1.0f / 60);
    scene->unschedule("tick");
    h.frames(10);
    EXPECT_EQ(calls, 10);
}

TEST_F(Timers, ATimerCanRearmItsOwnKeyFromItsCallback) {
    std::vector<std::uint64_t> fired;
    const std::uint64_t start = h.stage().frameCount();
    std::function<void(float)> again = [&](float) {
        fired.push_back(since(h, start));
        if (fired.size() < 3) scene->scheduleOnce("again", 0.5f, again);
    };
    scene->scheduleOnce("again", 0.5f, again);
    h.advance(3);
    EXPECT_EQ(fired, (std::vector<std::uint64_t>{30, 60, 90}));
}

TEST_F(Timers, NodesOffStageWaitAndStartWhenTheyEnterTheRunningScene) {
    int fired = 0;
    auto node = eng::Node::create();
    node->scheduleOnce("later", 1.0f, [&](float) { ++fired; });
    h.advance(2);
    EXPECT_EQ(fired, 0);
    eng::Node* added = scene->addChild(std::move(node));
    h.frames(59);
    EXPECT_EQ(fired, 0);
    h.frames(1);
    EXPECT_EQ(fired, 1);

    // Taken out of the tree, a node's timers stop with it.
    added->scheduleOnce("never", 0.1f, [&](float) { ++fired; });
    added->removeFromParent();
    h.advance(1);
    EXPECT_EQ(fired, 1);
}

}  // namespace
