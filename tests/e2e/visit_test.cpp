// A whole visit, from launch to the exit question, played as a child would: every screen reached by
// its own buttons, the dress-up unlock kept across a restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/game/game_run.h"
#include "tests/game/menu_player.h"

namespace {

bool called(test::Harness& h, const std::string& call) {
    const std::vector<std::string> calls = h.hostCalls();
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

TEST(Visit, EveryScreenByItsOwnButtonsAndTheUnlockSurvivesARestart) {
    test::GameRun game;
    test::Harness& h = game.harness();

    EXPECT_EQ(test::runningScreen(h), "Loading_Screen");
    h.advance(10.0);
    ASSERT_EQ(test::runningScreen(h), "HelloWorld");
    EXPECT_TRUE(called(h, "showChartboost_FULLAD ()V"));

    // The settings panel's opening lock is over after a second; play moves in the hub.
    h.advance(1.5);
    test::tapOn(h, "play_button");
    h.advance(1.1);
    ASSERT_EQ(test::runningScreen(h), "level_screen");
    EXPECT_TRUE(called(h, "showFullAd ()V"));

    // Locked dress-up asks for a rating; rating unlocks it at once.
    test::tapOn(h, "dressup_button");
    ASSERT_NE(h.find("rate_us_popup"), nullptr);
    test::tapOn(h, "rate_button");
    EXPECT_TRUE(called(h, "rateUs ()V"));
    EXPECT_EQ(h.store().getInteger("chack_lock_level"), 2);
    h.frames(1);
    EXPECT_EQ(h.find("dressup_menu")->opacity(), 255);

    test::tapOn(h, "dressup_button");
    h.advance(2.1);
    ASSERT_EQ(test::runningScreen(h), "Dressup_playarea");
    h.pressBack();
    h.frames(1);
    ASSERT_EQ(test::runningScreen(h), "level_screen");

    // Into the spa and back to the hub through its settings panel's menu button.
    test::tapOn(h, "spa_button");
    h.advance(2.1);
    ASSERT_EQ(test::runningScreen(h), "spa_screen_playarea");
    test::tapOn(h, "settings_button");
    h.advance(1.4);
    test::tapOn(h, "menu_button");
    h.advance(2.6);
    ASSERT_EQ(test::runningScreen(h), "level_screen");

    test::tapOn(h, "home_button");
    h.advance(1.1);
    ASSERT_EQ(test::runningScreen(h), "HelloWorld");
    h.advance(1.1);
    test::forget(h);
    h.pressBack();
    EXPECT_EQ(h.hostCalls(), std::vector<std::string>{"extiDialog ()V"});

    // A new process: locked in memory, unlocked from the hub's first frame, first-run entries untouched.
    game.restart();
    test::Harness& again = game.harness();
    again.advance(11.5);
    test::tapOn(again, "play_button");
    again.advance(1.2);
    ASSERT_EQ(test::runningScreen(again), "level_screen");
    EXPECT_EQ(again.find("dressup_menu")->opacity(), 255);
    EXPECT_EQ(again.store().getInteger("temp"), 1);
}

}  // namespace
