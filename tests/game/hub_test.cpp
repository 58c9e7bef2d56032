// The activity hub: the way into each activity, the home and back ways out, the unlock check.
#include <gtest/gtest.h>

#include <string>

#include "engine/stage/transitions.h"
#include "game/app/game_state.h"
#include "game/screens/level_screen.h"
#include "tests/game/menu_player.h"

namespace {

using Kind = eng::TransitionScene::Kind;

// Runs the hub for one frame on a fresh game state. The default argument leaves the hub locked and
// lets TEST_F build the fixture without arguments.
class Hub : public ::testing::Test {
  protected:
    explicit Hub(bool unlocked = false) {
        resetGameState();
        // Has to stand between the reset, which would wipe it, and createScene, so that the hub is
        // built with the unlock already there.
        if (unlocked) game_state.get_rateus_item = 2;
        h.run(level_screen::createScene());
        h.frames(1);
    }
    test::Harness h;
};

// TEST_F can only default-construct its fixture, so the unlocked start needs a class of its own.
class UnlockedHub : public Hub {
  protected:
    UnlockedHub() : Hub(true) {}
};

// The whole list of host calls is compared, so any second call while building or in the first
// frame fails the test too.
TEST_F(Hub, BuildingItAsksForAFullScreenAdvert) {
    EXPECT_EQ(h.hostCalls(), std::vector<std::string>{"showFullAd ()V"});
    EXPECT_TRUE(h.logged("Android full screen called"));
}

// The fixture has already run a frame, so the trace is dropped first: ten frames must then log
// exactly ten lines of 4.1, one each, and none of 5.
TEST_F(Hub, ChecksTheStoreForTheUnlockOnEveryFrame) {
    test::forget(h);
    h.frames(10);
    EXPECT_EQ(h.countLogged("4.1"), 10);
    EXPECT_EQ(h.countLogged("5"), 0);
}

// Only the fixture's single frame has run, so the opacity and the lock's place off to the side
// cannot be the end of a longer animation.
TEST_F(UnlockedHub, AnUnlockEarlierInThisRunShowsAtOnce) {
    EXPECT_EQ(h.find("dressup_menu")->opacity(), 255);
    EXPECT_EQ(h.find("lock_menu")->position(), eng::Vec2(2000, 2000));
}

// Follows one tap through time: input closes at once, the effect is there at 0.2 s, the transition
// runs at 1.0 s, and by 2.1 s it has ended and input is open again. Each door gets a fresh state
// and harness, with the unlock set so that all three can be opened.
TEST(HubActivities, AButtonClosesTheGateAtOnceAndOpensItsActivityASecondLater) {
    struct Case {
        const char* button;
        const char* menu;
        Kind transition;
        const char* screen;
    };
    const Case cases[] = {
        {"spa_button", "spa_menu", Kind::ProgressVertical, "spa_screen_playarea"},
        {"makeup_button", "makeup_menu", Kind::ProgressHorizontal, "Makeup_screen_playarea"},
        {"dressup_button", "dressup_menu", Kind::ProgressVertical, "Dressup_playarea"},
    };
    for (const Case& c : cases) {
        resetGameState();
        game_state.get_rateus_item = 2;
        test::Harness hub;
        hub.run(level_screen::createScene());
        hub.frames(1);
        // Read before the tap, as the effect is later expected at the place the menu had then.
        const eng::Vec2 menuAt = hub.find(c.menu)->position();

        test::tapOn(hub, c.button);
        EXPECT_FALSE(hub.stage().dispatcher().isEnabled()) << c.button;
        EXPECT_EQ(test::count(hub.effectsPlayed(), "level_viewtap.mp3"), 1) << c.button;

        // For the second that follows, nothing the player does counts.
        test::forget(hub);
        // The first tap's sound has just been forgotten, so the same door, the home button and the
        // back key must leave the effects list empty.
        test::tapOn(hub, c.button);
        test::tapOn(hub, "home_button");
        hub.pressBack();
        hub.advance(0.2);
        EXPECT_TRUE(hub.effectsPlayed().empty()) << c.button;
        EXPECT_FALSE(hub.logged("You pressed back button")) << c.button;

        eng::Node* effect = hub.find("effect");
        ASSERT_NE(effect, nullptr) << c.button;
        EXPECT_NEAR(effect->position().x, menuAt.x, 0.01f) << c.button;
        EXPECT_NEAR(effect->position().y, menuAt.y, 0.01f) << c.button;
        EXPECT_EQ(effect->localZOrder(), 5000) << c.button;
        EXPECT_EQ(test::runningTransition(hub), nullptr) << c.button;

        // Together with the 0.2 s above this makes the full second after the tap. The running
        // screen is already the new activity while the transition still plays.
        hub.advance(0.8);
        eng::TransitionScene* transition = test::runningTransition(hub);
        ASSERT_NE(transition, nullptr) << c.button;
        EXPECT_EQ(transition->kind(), c.transition) << c.button;
        EXPECT_FLOAT_EQ(transition->duration(), 1.0f) << c.button;
        EXPECT_EQ(test::runningScreen(hub), c.screen) << c.button;

        // Outlasts the transition's 1.0 s by a tenth, so the gate must be open again by now.
        hub.advance(1.1);
        EXPECT_EQ(test::runningTransition(hub), nullptr) << c.button;
        EXPECT_TRUE(hub.stage().dispatcher().isEnabled()) << c.button;
    }
}

// No time is advanced after the tap: unlike the activity doors, home starts its transition without
// the second's wait.
TEST_F(Hub, HomeButtonMovesTheMainMenuInFromTheRight) {
    test::tapOn(h, "home_button");
    EXPECT_EQ(test::count(h.effectsPlayed(), "click.mp3"), 1);
    eng::TransitionScene* transition = test::runningTransition(h);
    ASSERT_NE(transition, nullptr);
    EXPECT_EQ(transition->kind(), Kind::MoveInRight);
    EXPECT_EQ(test::runningScreen(h), "HelloWorld");
}

TEST_F(Hub, BackKeyLeadsStraightToTheMainMenu) {
    test::expectBackKeyLeadsStraightTo(h, "HelloWorld");
}

}  // namespace
