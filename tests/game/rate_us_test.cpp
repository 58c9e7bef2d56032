// The rate-us popup over the hub, and the dress-up lock it opens.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/menu.h"
#include "engine/stage/transitions.h"
#include "game/app/game_state.h"
#include "game/screens/level_screen.h"
#include "tests/game/game_run.h"
#include "tests/game/menu_player.h"

namespace {

// The hub shows the lock through two nodes at once: the entry is dimmed to opacity 180 and the
// lock's position lies left of 768 and below 1024, inside the canvas. The hub must be running,
// because both nodes are read straight after the lookup.
bool dressUpLocked(test::Harness& h) {
    const eng::Node* entry = h.find("dressup_menu");
    const eng::Node* lock = h.find("lock_menu");
    return entry->opacity() == 180 && lock->position().x < 768 && lock->position().y < 1024;
}

// Unlocking leaves the lock in the tree and parks it at exactly (2000, 2000). This is stricter
// than the opposite of dressUpLocked: a hub that had changed only one of the two nodes satisfies
// neither.
bool dressUpUnlocked(test::Harness& h) {
    const eng::Node* entry = h.find("dressup_menu");
    const eng::Node* lock = h.find("lock_menu");
    return entry->opacity() == 255 && lock->position() == eng::Vec2(2000, 2000);
}

// The globals outlive a harness, so they are reset before the hub is created; otherwise an unlock
// from one test would show in the next. Each test then starts with a hub that has run one frame.
class RateUs : public ::testing::Test {
  protected:
    RateUs() {
        resetGameState();
        h.run(level_screen::createScene());
        h.frames(1);
    }
    // Gives null when the tap opened nothing, so callers assert on the result before going on.
    eng::Node* openPopup(const char* through) {
        test::tapOn(h, through);
        return h.find("rate_us_popup");
    }
    test::Harness h;
};

TEST(RateUsOpening, BothTheEntryAndTheLockOpenThePopupWhileLocked) {
    for (const char* through : {"dressup_button", "lock_button"}) {
        resetGameState();
        // Each button gets its own harness, since a popup left from the first would cover the
        // second.
        test::Harness fresh;
        fresh.run(level_screen::createScene());
        fresh.frames(1);
        ASSERT_TRUE(dressUpLocked(fresh));
        test::tapOn(fresh, through);
        eng::Node* popup = fresh.find("rate_us_popup");
        ASSERT_NE(popup, nullptr) << through;
        EXPECT_EQ(popup->localZOrder(), 100);
        EXPECT_EQ(test::count(fresh.effectsPlayed(), "level_viewtap.mp3"), 1);
        EXPECT_TRUE(fresh.stage().dispatcher().isEnabled()) << "the popup opens the gate again";
        // A door leads to its page after about a second, so two seconds are enough for a page
        // started by mistake to appear.
        fresh.advance(2.0);
        EXPECT_EQ(test::runningScreen(fresh), "level_screen") << through;
        EXPECT_EQ(fresh.find("effect"), nullptr) << through;
    }
}

TEST_F(RateUs, RateUnlocksAtOnceAndTheHubShowsItOnItsNextFrame) {
    ASSERT_NE(openPopup("lock_button"), nullptr);
    test::forget(h);
    test::tapOn(h, "rate_button");
    EXPECT_EQ(h.hostCalls(), std::vector<std::string>{"rateUs ()V"});
    // The store and the global both change within the tap, before another frame is run; the hub's
    // own nodes follow only on the frame after it.
    EXPECT_EQ(h.store().getInteger("chack_lock_level"), 2);
    EXPECT_EQ(game_state.get_rateus_item, 2);
    h.frames(1);
    EXPECT_TRUE(h.logged("5"));
    EXPECT_TRUE(dressUpUnlocked(h));
    // The popup is not removed but has its menu moved past the right edge, so looking it up by
    // name still works here.
    EXPECT_GE(h.find("rate_us_popup")->findByName("background_menu")->position().x, 768.0f);

    // Now the entry leads into dress-up: its star effect, then the page a second later.
    test::tapOn(h, "dressup_button");
    h.advance(0.2);
    ASSERT_NE(h.find("effect"), nullptr);
    EXPECT_EQ(h.find("effect")->localZOrder(), 5000);
    // With the 0.2 s above this makes 1.1 s since the tap: just past the second at which the page
    // opens, and early enough to catch the transition still running.
    h.advance(0.9);
    eng::TransitionScene* transition = test::runningTransition(h);
    ASSERT_NE(transition, nullptr);
    EXPECT_EQ(transition->kind(), eng::TransitionScene::Kind::ProgressVertical);
    EXPECT_EQ(test::runningScreen(h), "Dressup_playarea");
}

TEST_F(RateUs, CancelWritesNothingAndTheNextPressAddsASecondPopup) {
    ASSERT_NE(openPopup("dressup_button"), nullptr);
    test::tapOn(h, "cancel_button");
    // One sound comes from the entry that opened the popup and one from its cancel button.
    EXPECT_EQ(test::count(h.effectsPlayed(), "level_viewtap.mp3"), 2);
    h.frames(1);
    EXPECT_EQ(h.store().getInteger("chack_lock_level"), 0);
    EXPECT_EQ(game_state.get_rateus_item, 1);
    EXPECT_TRUE(dressUpLocked(h));

    test::tapOn(h, "lock_button");
    // The cancelled popup stays in the tree, so the second press brings the count to two.
    EXPECT_EQ(h.findAll("rate_us_popup").size(), 2u);
}

TEST_F(RateUs, TheShownPopupKeepsTouchesFromTheHub) {
    ASSERT_NE(openPopup("dressup_button"), nullptr);
    test::forget(h);
    test::tapOn(h, "home_button");
    test::tapOn(h, "video_button");
    test::tapOn(h, "spa_button");
    // Longer than the second a door waits before opening its page, so a tap that reached the spa
    // door would show up below as a transition or another screen.
    h.advance(1.2);
    EXPECT_TRUE(h.effectsPlayed().empty());
    EXPECT_TRUE(h.hostCalls().empty());
    EXPECT_EQ(test::runningScreen(h), "level_screen");
    EXPECT_EQ(test::runningTransition(h), nullptr);
}

// The hub and every popup it ever added hear the same back key; one press still builds one main menu,
// so the host is asked for one full-screen advert and the panel opens once.
TEST_F(RateUs, BackKeyOverThePopupsLeadsToOneMainMenu) {
    for (int popups = 1; popups <= 3; ++popups) {
        SCOPED_TRACE(popups);
        resetGameState();
        test::Harness fresh;
        fresh.run(level_screen::createScene());
        fresh.frames(1);
        for (int i = 0; i < popups; ++i) {
            // The newest popup keeps touches from the hub, so it is cancelled before the entry is
            // tapped again. For three popups that means three taps on the entry and two on cancel,
            // with the last popup still open when the back key comes.
            if (i > 0) test::tapOn(fresh, *fresh.findAll("cancel_button").back());
            test::tapOn(fresh, "dressup_button");
        }
        ASSERT_EQ(fresh.findAll("rate_us_popup").size(), static_cast<size_t>(popups));
        test::forget(fresh);
        fresh.pressBack();
        fresh.frames(1);
        EXPECT_EQ(test::runningScreen(fresh), "HelloWorld");
        EXPECT_EQ(test::runningTransition(fresh), nullptr);
        EXPECT_EQ(fresh.hostCalls(), std::vector<std::string>{"showChartboost_FULLAD ()V"});
        EXPECT_EQ(fresh.countLogged("CHARTBOOST FULLAD CALLED"), 1);
        EXPECT_EQ(test::count(fresh.effectsPlayed(), "tap_sound.mp3"), 1);
    }
}

// A tap on the lock in the very frame in which the popup unlocks (the hub has not yet moved the lock
// away) still leads somewhere instead of leaving the gate closed for good.
TEST_F(RateUs, ALockTapInTheFrameOfTheUnlockOpensDressUp) {
    ASSERT_NE(openPopup("lock_button"), nullptr);
    // Both centres are read before the touches, because the unlock moves these nodes away.
    const eng::Vec2 rate = test::centreOf(*h.find("rate_button"));
    const eng::Vec2 lock = test::centreOf(*h.find("lock_button"));
    h.down(rate.x, rate.y);
    // The release on the rate button unlocks, and the whole tap on the lock follows before frames
    // is called, so the hub has had no chance to react in between.
    h.stage().touchInCanvas(eng::TouchPhase::Up, rate);
    h.stage().touchInCanvas(eng::TouchPhase::Down, lock);
    h.stage().touchInCanvas(eng::TouchPhase::Up, lock);
    h.frames(1);
    ASSERT_EQ(game_state.get_rateus_item, 2);
    h.advance(1.1);
    EXPECT_EQ(test::runningScreen(h), "Dressup_playarea");
    // The first 1.1 s brings the dress-up page in; the second lets its transition finish, after
    // which the gate has to be open.
    h.advance(1.1);
    EXPECT_TRUE(h.stage().dispatcher().isEnabled());
}

TEST(RateUsAcrossRuns, AnUnlockFromAnEarlierRunShowsFromTheHubsFirstFrame) {
    test::GameRun run;
    run->advance(10.1);
    test::tapOn(run.harness(), "play_button");
    run->advance(1.1);
    test::tapOn(run.harness(), "lock_button");
    test::tapOn(run.harness(), "rate_button");
    ASSERT_EQ(run->store().getInteger("chack_lock_level"), 2);

    run.restart();
    // A restart puts the global back to locked while the store keeps its 2, so the unlock seen
    // below can only have come from the store.
    EXPECT_EQ(game_state.get_rateus_item, 1);
    run->advance(10.1);
    test::tapOn(run.harness(), "play_button");
    // The first frame of the incoming hub already shows the entry unlocked.
    run->frames(1);
    EXPECT_TRUE(dressUpUnlocked(run.harness()));
    EXPECT_EQ(game_state.get_rateus_item, 2);
    EXPECT_EQ(run->store().getInteger("chack_lock_level"), 2);
}

}  // namespace
