/*
 * Checks what starting the game does, from the canvas, music and first screen to the entries
 * written to the store, and how the frame loop stops and resumes with the app. A GameRun holds the
 * game and gives access to its harness through the arrow. Tests that need a prepared state build
 * it with launch off, change the stage or the store, and then call launch or restart; the others
 * let the constructor launch. Store writes and system log lines are read back from the harness's
 * trace.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/stage/view.h"
#include "tests/game/game_run.h"
#include "tests/game/menu_player.h"

namespace {

int storeWrites(test::Harness& h) {
    int writes = 0;
    for (const auto& e : h.trace())
        if (e.kind == "store") ++writes;
    return writes;
}

TEST(Launch, FirstStartSetsUpTheCanvasMusicAndLoadingScreen) {
    test::GameRun run({.launch = false});
    // With no view in place the launch has to make its own, which the name and size checks below
    // rely on.
    run->stage().setView(nullptr);
    // An engine may start with its statistics overlay on; the game turns it off.
    run->stage().setDisplayStats(true);
    run.launch();

    eng::Stage& stage = run->stage();
    ASSERT_NE(stage.view(), nullptr);
    EXPECT_EQ(stage.view()->name(), "quillora");
    EXPECT_EQ(stage.view()->designResolution(), (eng::Size{768, 1024}));
    EXPECT_EQ(stage.visibleSize(), (eng::Size{768, 1024}));
    // The interval is a float quotient widened to double. 1.0 / 60 worked out in double differs in
    // its last digits, so the exact comparison needs the same float step.
    EXPECT_EQ(stage.frameInterval(), static_cast<double>(1.0f / 60));
    EXPECT_FALSE(stage.isDisplayingStats());
    const auto attrs = eng::View::contextAttrs();
    EXPECT_EQ((std::vector<int>{attrs.red, attrs.green, attrs.blue, attrs.alpha, attrs.depth, attrs.stencil}),
              (std::vector<int>{8, 8, 8, 8, 24, 8}));
    EXPECT_EQ(run->audio().calls(),
              (std::vector<std::string>{"playBackgroundMusic sorrelwind.mp3 loop=1",
                                        "setBackgroundMusicVolume 0.35", "setEffectsVolume 1"}));
    EXPECT_EQ(test::runningScreen(run.harness()), "Loading_Screen");
    EXPECT_NE(run->find("background"), nullptr);

    // One line under the tag "main", naming the hook.
    std::vector<std::string> systemLines;
    for (const auto& e : run->trace())
        if (e.kind == "syslog") systemLines.push_back(e.text);
    ASSERT_EQ(systemLines.size(), 1u);
    EXPECT_EQ(systemLines[0].rfind("main: ", 0), 0u) << systemLines[0];
    EXPECT_NE(systemLines[0].find("quillora_android_app_init"), std::string::npos) << systemLines[0];
}

TEST(Launch, FirstStartWritesTheEntriesAndLaterStartsWriteNothing) {
    test::GameRun run;
    EXPECT_EQ(run->store().getInteger("temp"), 1);
    EXPECT_EQ(run->store().getInteger("temp2"), 1);

    // A value the launch would overwrite if it wrote anything.
    run->store().setInteger("temp2", 9);
    // The changed value has to be flushed before the restart, because the next start is meant to
    // find it in the store.
    run->store().flush();
    run.restart();
    EXPECT_EQ(storeWrites(run.harness()), 0);
    EXPECT_EQ(run->store().getInteger("temp"), 1);
    EXPECT_EQ(run->store().getInteger("temp2"), 9);
}

TEST(Launch, AnyStoredTempOtherThanOneCountsAsAFirstStart) {
    // A stored 1 marks an earlier start. With temp at 2 the launch writes both entries, so temp2
    // goes from 7 to 1; with temp at 1 it leaves the 7 alone.
    struct Case {
        int temp;
        int temp2After;
    } cases[] = {{0, 1}, {2, 1}, {-1, 1}, {1, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.temp);
        test::GameRun run({.launch = false});
        run->store().setInteger("temp", c.temp);
        run->store().setInteger("temp2", 7);
        run->store().flush();
        run.restart();
        EXPECT_EQ(run->store().getInteger("temp"), 1);
        EXPECT_EQ(run->store().getInteger("temp2"), c.temp2After);
    }
}

TEST(Launch, AViewThatSurvivedIsKeptUnchanged) {
    test::GameRun run({.launch = false});
    run->stage().setView(std::make_unique<eng::View>("survivor", eng::Size{1080, 1920}));
    eng::View* survivor = run->stage().view();
    run.launch();

    EXPECT_EQ(run->stage().view(), survivor);
    EXPECT_EQ(survivor->name(), "survivor");
    EXPECT_EQ(survivor->frameSize(), (eng::Size{1080, 1920}));
    EXPECT_EQ(survivor->designResolution(), (eng::Size{768, 1024}));
    EXPECT_EQ(run->stage().visibleSize(), (eng::Size{768, 1024}));
}

TEST(Launch, BackgroundStopsAndForegroundRestartsTheFrameLoopWithoutAudio) {
    test::GameRun run;
    run->advance(1);
    eng::Node* bird = run->find("bird_1");
    ASSERT_NE(bird, nullptr);
    // Cleared after the launch, so that the empty list expected further down isn't spoiled by the
    // music calls of the start.
    run->audio().clear();

    run.background();
    const eng::Vec2 parked = bird->position();
    const auto frame = run->stage().frameCount();
    run->advance(30);
    EXPECT_FALSE(run->stage().isAnimating());
    EXPECT_EQ(run->stage().frameCount(), frame);
    EXPECT_EQ(bird->position(), parked);
    EXPECT_EQ(test::runningScreen(run.harness()), "Loading_Screen");

    run.foreground();
    EXPECT_TRUE(run->stage().isAnimating());
    run->advance(0.5);
    EXPECT_NE(bird->position(), parked);
    // The screen goes on where it stopped: the main menu still comes at ten seconds of running time.
    run->advance(8);
    // Running time is now 1 + 0.5 + 8 = 9.5 s, since the 30 s in the background don't count; the
    // next second takes it past ten.
    EXPECT_EQ(test::runningScreen(run.harness()), "Loading_Screen");
    EXPECT_TRUE(run->audio().calls().empty());
    run->advance(1);
    EXPECT_EQ(test::runningScreen(run.harness()), "HelloWorld");
}

}  // namespace
