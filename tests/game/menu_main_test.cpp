// The main menu driven as a player would: play, video advert, back key.
#include <gtest/gtest.h>

#include "engine/stage/transitions.h"
#include "game/app/game_state.h"
#include "game/screens/hello_world.h"
#include "tests/game/menu_player.h"

namespace {

class MainMenu : public ::testing::Test {
  protected:
    MainMenu() {
        resetGameState();
        h.run(HelloWorld::createScene());
        h.frames(1);
    }
    test::Harness h;
};

TEST_F(MainMenu, EveryVisitAsksForAFullScreenAdvertAndOpensTheSettingsPanel) {
    EXPECT_EQ(test::count(h.hostCalls(), "showChartboost_FULLAD ()V"), 1);
    EXPECT_TRUE(h.logged("CHARTBOOST FULLAD CALLED"));
    EXPECT_EQ(test::count(h.effectsPlayed(), "tap_sound.mp3"), 1);
    ASSERT_NE(h.find("settings_panel"), nullptr);
    EXPECT_EQ(h.find("settings_panel")->localZOrder(), 5);
}

// The back key reaches the main menu from its first second on: a press after 0.5 s or 0.99 s does
// nothing, a press after 1.0 s and every one after it asks the host to quit.
TEST(MainMenuBackKey, IsIgnoredForTheFirstSecondThenAsksTheHostToQuit) {
    const struct {
        int framesBefore;
        bool heard;
    } presses[] = {{30, false}, {59, false}, {60, true}};
    for (const auto& press : presses) {
        SCOPED_TRACE(press.framesBefore);
        resetGameState();
        test::Harness h;
        h.run(HelloWorld::createScene());
        h.frames(press.framesBefore);
        h.pressBack();
        EXPECT_EQ(h.logged("You pressed back button"), press.heard);
        EXPECT_EQ(test::count(h.hostCalls(), "extiDialog ()V"), press.heard ? 1 : 0);

        h.advance(1.0);
        h.pressBack();
        h.pressBack();
        EXPECT_EQ(test::count(h.hostCalls(), "extiDialog ()V"), press.heard ? 3 : 2);
        EXPECT_EQ(test::runningScreen(h), "HelloWorld");
    }
}

TEST_F(MainMenu, PlayMovesInTheHubFromTheLeftAtOnce) {
    test::tapOn(h, "play_button");
    EXPECT_EQ(test::count(h.effectsPlayed(), "play_btn.mp3"), 1);
    eng::TransitionScene* transition = test::runningTransition(h);
    ASSERT_NE(transition, nullptr);
    EXPECT_EQ(transition->kind(), eng::TransitionScene::Kind::MoveInLeft);
    EXPECT_FLOAT_EQ(transition->duration(), 1.0f);
    EXPECT_EQ(test::runningScreen(h), "level_screen");
}

TEST_F(MainMenu, LanguageButtonOpensThePopupOnTop) {
    test::tapOn(h, "language_button");
    EXPECT_EQ(test::count(h.effectsPlayed(), "click.mp3"), 1);
    eng::Node* popup = h.find("language_popup");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->localZOrder(), 5000);
    EXPECT_EQ(popup->parent()->className(), std::string("HelloWorld"));
}

}  // namespace
