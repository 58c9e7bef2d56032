/*
 * Checks when timers fire, counted in frames of 1/60 second, and how they follow their node
 * through the tree. A test notes the frame count, schedules on a node under a key, runs frames
 * through the harness and compares the frames on which callbacks ran. Time passes for a timer only
 * while its node is in the running scene. The tree query hasActionsOrTimersInTree() must stay true
 * exactly as long as something below still has to run.
 */
#include <gtest/gtest.h>

#include "engine/actions/actions.h"
#include "tests/engine/engine_fixture.h"

namespace {

using Timers = test::EngineTest;

// Frames after the one the timer was set in.
std::uint64_t since(test::Harness& h, std::uint64_t start) {
    return h.stage().frameCount() - start;
}

// A delay ends on the first frame that reaches it: 0.02 s lies between one frame (0.0167) and two
// (0.0333), so it fires on frame 2, and a delay of 0 waits for frame 1. Summing 600 steps must not
// let rounding push the 10 s case to frame 601. The key is free after firing, which lets the next
// case reuse it.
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

// The second request changes only the delay; its callback is dropped and the time already waited
// counts. After 30 frames a new delay of 0.25 s (15 frames) is already over, so the timer fires on
// the next frame, 31, while 2 s gives 120 rather than 150.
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
    // A named std::function lets the callback pass itself on. Each new delay starts at the firing
    // frame, giving steps of 30 frames, and the size check ends the chain after three although 180
    // frames are run.
    std::function<void(float)> again = [&](float) {
        fired.push_back(since(h, start));
        if (fired.size() < 3) scene->scheduleOnce("again", 0.5f, again);
    };
    scene->scheduleOnce("again", 0.5f, again);
    h.advance(3);
    EXPECT_EQ(fired, (std::vector<std::uint64_t>{30, 60, 90}));
}

// The frame passes over subtrees that hold no actions or timers; what starts in one still runs.
TEST_F(Timers, StillSubtreesAreSkippedAndWhatStartsInThemRuns) {
    eng::Node* popup = scene->addChild(eng::Node::create());
    eng::Node* board = popup->addChild(eng::Node::create());
    eng::Node* button = board->addChild(eng::Node::create());
    EXPECT_FALSE(popup->hasActionsOrTimersInTree());

    button->runAction(eng::MoveBy::create(0.5f, {30, 0}));
    int ticks = 0;
    board->schedule("tick", [&](float) { ++ticks; });
    EXPECT_TRUE(popup->hasActionsOrTimersInTree());
    h.advance(0.5);
    EXPECT_EQ(button->position(), eng::Vec2(30, 0));
    EXPECT_EQ(ticks, 30);
    // The move on the button has ended after 30 frames, so only the timer on the board, one level
    // above it, keeps the answer true.
    EXPECT_TRUE(popup->hasActionsOrTimersInTree()) << "the ticking board";

    board->unschedule("tick");
    EXPECT_FALSE(popup->hasActionsOrTimersInTree()) << "the move ended, the timer is gone";
    EXPECT_FALSE(scene->hasActionsOrTimersInTree());

    // A subtree added with clocks of its own counts for its new ancestors; taking it away uncounts it.
    auto fresh = eng::Node::create();
    // The timer is set while this subtree is still detached, so attaching it has to carry the
    // count up through button, board and popup to the scene.
    eng::Node* leaf = fresh->addChild(eng::Node::create());
    bool fired = false;
    leaf->scheduleOnce("once", 0.1f, [&](float) { fired = true; });
    eng::Node* added = button->addChild(std::move(fresh));
    EXPECT_TRUE(scene->hasActionsOrTimersInTree());
    h.advance(0.1);
    EXPECT_TRUE(fired);
    EXPECT_FALSE(scene->hasActionsOrTimersInTree()) << "a fired one-shot timer leaves nothing";

    // This action never ends by itself, so only the removal of the subtree can bring the scene's
    // answer back to false.
    added->runAction(eng::RepeatForever::create(eng::RotateBy::create(1, 90)));
    popup->removeAllChildren();
    EXPECT_FALSE(scene->hasActionsOrTimersInTree());
}

TEST_F(Timers, NodesOffStageWaitAndStartWhenTheyEnterTheRunningScene) {
    int fired = 0;
    auto node = eng::Node::create();
    node->scheduleOnce("later", 1.0f, [&](float) { ++fired; });
    // These two seconds must not count towards the delay: it runs in full from the moment the node
    // is added, so frame 59 is too early and frame 60 fires.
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
