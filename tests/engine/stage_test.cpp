/*
 * Drives a stage frame by frame through the fixture's harness and checks what replacing scenes,
 * running transitions and removing nodes do to timers, input and lifetimes. A replacement is only
 * a request that takes effect as a frame runs, so the tests let a frame pass before they look at
 * the running scene. Timers and witnesses report through local variables they hold by reference,
 * input through the fixture's event list. The fixture's scene pointer is good only until that
 * scene is replaced.
 */
#include <gtest/gtest.h>

#include "engine/stage/dump.h"
#include "engine/stage/transitions.h"
#include "tests/engine/engine_fixture.h"

namespace {

using Stage = test::EngineTest;
using Lines = std::vector<std::string>;

// A node that notes its destruction.
class Witness : public eng::Node {
  public:
    // The flag is held by reference, so it must outlive the node: the destructor writes through
    // it.
    explicit Witness(bool& destroyed) : destroyed_(destroyed) {}
    ~Witness() override { destroyed_ = true; }

  private:
    bool& destroyed_;
};

std::unique_ptr<eng::Scene> namedScene(const std::string& name) {
    auto scene = eng::Scene::create();
    scene->setName(name);
    return scene;
}

TEST_F(Stage, AReplacementAskedInAHandlerHappensAfterItAndTakesTheOldSceneWithIt) {
    bool witnessGone = false;
    scene->addChild(eng::make<Witness>(witnessGone));
    int oldTimer = 0;
    scene->scheduleOnce("pending", 0.5f, [&](float) { ++oldTimer; });
    scene->schedule("every frame", [&](float) { ++oldTimer; });
    eng::Menu* menu = addButton(*scene, "go", 400, 400);
    static_cast<eng::ImageButton*>(menu->findByName("go"))->setCallback([&](eng::ImageButton* sender) {
        // Of two requests in one handler the later one wins: "second" is the scene found after the
        // release.
        h.stage().replaceScene(namedScene("first"));
        h.stage().replaceScene(namedScene("second"));
        // Still in the handler: nothing has changed under it.
        events.push_back(sender->name() + (h.scene() == scene ? " old scene" : " new scene") +
                         (witnessGone ? " destroyed" : " alive"));
    });
    h.down(400, 400);
    // Read between press and release, because the release runs the frame in which the handler asks
    // for the replacement. The per-frame timer may add one more call in it; the 0.5 s timer still
    // pending must add none.
    const int timerCalls = oldTimer;
    h.up(400, 400);
    EXPECT_EQ(events, Lines{"go old scene alive"});
    EXPECT_TRUE(witnessGone);
    ASSERT_NE(h.scene(), nullptr);
    EXPECT_EQ(h.scene()->name(), "second");
    h.advance(2);
    // The old scene ran its timers in the frame of the request, then never again.
    EXPECT_EQ(oldTimer, timerCalls + 1);
}

TEST_F(Stage, ScenesEnterStoppedAndTheirTimersStartAfterTheReplacement) {
    auto next = namedScene("next");
    int fired = 0;
    next->scheduleOnce("start", 1.0f, [&](float) { ++fired; });
    h.advance(3);
    h.stage().replaceScene(std::move(next));
    EXPECT_TRUE(h.stage().hasPendingReplacement());
    // This frame makes the swap and does not count for the new scene's timers: at 60 frames a
    // second, the 1.0 s timer is still silent after 59 more frames and fires on the 60th.
    h.frames(1);
    EXPECT_EQ(h.scene()->name(), "next");
    h.frames(59);
    EXPECT_EQ(fired, 0);
    h.frames(1);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(h.trace().back().kind, "scene");
    EXPECT_EQ(h.trace().back().text, "replace next");
}

TEST_F(Stage, TransitionsBlockInputAndHandOverAtTheirEnd) {
    using Maker = std::unique_ptr<eng::TransitionScene> (*)(float, std::unique_ptr<eng::Scene>);
    const std::pair<const char*, Maker> kinds[] = {{"move in left", eng::moveInLeft},
                                                   {"move in right", eng::moveInRight},
                                                   {"progress vertical", eng::progressVertical},
                                                   {"progress horizontal", eng::progressHorizontal},
                                                   {"page turn", eng::pageTurnBackward}};
    for (const auto& [name, maker] : kinds) {
        SCOPED_TRACE(name);
        bool outgoingGone = false;
        scene->addChild(eng::make<Witness>(outgoingGone));
        int outgoingTicks = 0;
        scene->schedule("tick", [&](float) { ++outgoingTicks; });
        addTouchLayer(*scene, "old");

        auto next = namedScene("next");
        int incomingTimer = 0;
        next->scheduleOnce("half", 0.5f, [&](float) { ++incomingTimer; });
        addTouchLayer(*next, "new");
        h.stage().replaceScene(maker(1.0f, std::move(next)));
        h.frames(1);
        EXPECT_FALSE(h.stage().dispatcher().isEnabled());
        auto* transition = dynamic_cast<eng::TransitionScene*>(h.stage().runningScene());
        ASSERT_NE(transition, nullptr);
        // Taken after the swap frame, in which the outgoing scene may still have ticked; from here
        // its count must stand still.
        const int ticksAtStart = outgoingTicks;

        events.clear();
        // 30 of the 60 frames of a 1 s transition: progress is 0.5 and the incoming scene's 0.5 s
        // timer has fired.
        h.frames(30);
        EXPECT_FLOAT_EQ(transition->progress(), 0.5f);
        EXPECT_EQ(incomingTimer, 1) << "the incoming scene runs";
        EXPECT_EQ(outgoingTicks, ticksAtStart) << "the outgoing scene is frozen";
        EXPECT_EQ(h.find("new")->name(), "new");
        h.tap(100, 100);
        // The 30 frames before the tap and these 26 make 56; the tap and the back press take the
        // other three, up to frame 59.
        h.frames(26);
        h.pressBack();  // frame 59 of the transition
        EXPECT_EQ(events, Lines{});
        EXPECT_FALSE(h.stage().dispatcher().isEnabled());
        EXPECT_FALSE(outgoingGone);

        h.frames(1);  // the 60th frame of the transition
        EXPECT_TRUE(h.stage().dispatcher().isEnabled());
        EXPECT_TRUE(outgoingGone);
        ASSERT_EQ(h.stage().runningScene(), h.scene());
        EXPECT_EQ(h.scene()->name(), "next");
        h.tap(100, 100);
        EXPECT_EQ(events, (Lines{"new down 100 100", "new up 100 100"}));
        // The fixture's old scene is destroyed by now, so the pointer must move on before the next
        // round adds its witness, timer and layer.
        scene = h.scene();
    }
}

TEST_F(Stage, AReplacementDuringATransitionCutsItShort) {
    h.stage().replaceScene(eng::moveInLeft(1.0f, namedScene("sliding in")));
    // Far short of the transition's 60 frames, so its normal end cannot be what switches input
    // back on below.
    h.frames(10);
    h.stage().replaceScene(namedScene("final"));
    h.frames(1);
    EXPECT_EQ(h.stage().runningScene()->name(), "final");
    EXPECT_TRUE(h.stage().dispatcher().isEnabled());
}

TEST_F(Stage, ASceneEnteredWithoutATransitionStartsWithInputOn) {
    // The old scene switched input off and meant to switch it on later; its timer goes with it.
    h.stage().dispatcher().setEnabled(false);
    scene->scheduleOnce("reopen", 0.8f, [&](float) { h.stage().dispatcher().setEnabled(true); });
    auto next = namedScene("next");
    addTouchLayer(*next, "new");
    h.stage().replaceScene(std::move(next));
    // One frame is much less than the 0.8 s the old timer needed, so input is on because the new
    // scene entered, not because the timer fired.
    h.frames(1);
    EXPECT_TRUE(h.stage().dispatcher().isEnabled());
    events.clear();
    h.tap(100, 100);
    EXPECT_EQ(events, (Lines{"new down 100 100", "new up 100 100"}));
}

TEST_F(Stage, StoppedFrameLoopRunsNothing) {
    int ticks = 0;
    scene->schedule("tick", [&](float) { ++ticks; });
    h.stage().stopAnimation();
    h.frames(10);
    EXPECT_EQ(ticks, 0);
    h.stage().startAnimation();
    // Frames missed while stopped are not made up: these ten give 10 ticks, not 20.
    h.frames(10);
    EXPECT_EQ(ticks, 10);
}

// The nodes and their images are served by the newest stage still alive: a second stage takes them
// over while it lives (a removed node waits for it; images come from its cache, here none) and hands
// them back to the first when it goes.
TEST_F(Stage, NodesAndImagesAreServedByTheNewestStageStillAlive) {
    bool removedUnderInner = false;
    {
        // Lives in a block of its own, because its destructor, with no frame run, is what destroys
        // the removed node.
        eng::Stage inner(eng::Services{});
        scene->addChild(eng::make<Witness>(removedUnderInner))->removeFromParent();
        EXPECT_FALSE(removedUnderInner);
        EXPECT_EQ(eng::Sprite::create("box.png")->contentSize(), eng::Size{});
    }
    EXPECT_TRUE(removedUnderInner);

    EXPECT_EQ(eng::Sprite::create("box.png")->contentSize(), (eng::Size{100, 50}));
    bool removedUnderOuter = false;
    scene->addChild(eng::make<Witness>(removedUnderOuter))->removeFromParent();
    EXPECT_FALSE(removedUnderOuter);
    // The first stage destroys a removed node as a frame runs, not at the moment of removal.
    h.frames(1);
    EXPECT_TRUE(removedUnderOuter);
}

TEST_F(Stage, DumpShowsNamedNodesWithTheirCanvasBoxes) {
    eng::Sprite* sprite = addSprite(*scene, "box.png", {200, 300});
    sprite->setName("face_mask");
    sprite->setTag(7);
    // The expected box follows from the 100 by 50 image centred on the position: 200 - 100 / 2 =
    // 150 and 300 - 50 / 2 = 275.
    const std::string json = eng::dumpTree(*scene);
    for (const char* part :
         {"\"name\":\"face_mask\"", "\"class\":\"Sprite\"", "\"image\":\"box.png\"", "\"position\":[200,300]",
          "\"tag\":7", "\"box\":[150,275,100,50]", "\"visible\":true"})
        EXPECT_NE(json.find(part), std::string::npos) << part << " in " << json;
}

}  // namespace
