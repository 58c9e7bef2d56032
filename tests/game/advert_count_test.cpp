// The count of applied items that spaces out the full-screen adverts, over a whole run of the game:
// makeup and dress-up count into it together, it lives in memory only, and it compares for equality
// only (makeup and bracelets or shoes at 25, the other dress-up categories at 20).
#include <gtest/gtest.h>

#include "game/app/game_state.h"
#include "tests/game/dressup_player.h"
#include "tests/game/game_run.h"
#include "tests/game/makeup_player.h"
#include "tests/game/menu_player.h"

namespace {

using test::Makeup;

int adverts(test::Harness& h) {
    return test::count(h.hostCalls(), "AppLovin_FullAd ()V");
}

// From launch: the loading screen, then the main menu's play button into the hub.
void playIntoTheHub(test::Harness& h) {
    h.advance(11.5);
    test::tapOn(h, "play_button");
    h.advance(1.2);
    ASSERT_EQ(test::runningScreen(h), "level_screen");
}

// From the hub: the makeup entry, count items of its lips, back to the hub.
void makeupItems(test::Harness& h, int count) {
    test::MakeupPlayer p{h};
    ASSERT_NO_FATAL_FAILURE(p.enterFromTheHub());
    p.open(Makeup::kLips);
    for (int i = 0; i < count; ++i) p.apply(Makeup::kLips, 1 + i % 5);
    h.pressBack();
    h.frames(1);
}

TEST(AdvertCount, MakeupAndDressupCountTogetherNeverAskPastTwentyFiveAndStartAfreshAfterARestart) {
    test::GameRun game;
    test::Harness& h = game.harness();
    playIntoTheHub(h);

    // Twenty makeup items, then a dress-up necklace finds the count at 20 and asks.
    makeupItems(h, 20);
    EXPECT_EQ(game_state.FullScreen_ad, 20);
    EXPECT_EQ(adverts(h), 0);
    test::enterDressupFromTheHub(h);
    test::applyItem(h, Outfit::necklace, 4);
    EXPECT_EQ(adverts(h), 1);
    EXPECT_EQ(game_state.FullScreen_ad, 1);

    // At 20 again a bracelet asks for nothing; at 25 a dress takes the count past both thresholds.
    for (int n = 1; n <= 19; ++n) test::applyItem(h, Outfit::hair, 1 + (n - 1) % kOutfitItems);
    ASSERT_EQ(game_state.FullScreen_ad, 20);
    test::applyItem(h, Outfit::bracelet, 4);
    for (int n = 1; n <= 4; ++n) test::applyItem(h, Outfit::shoe, n);
    ASSERT_EQ(game_state.FullScreen_ad, 25);
    test::applyItem(h, Outfit::dress, 3);
    EXPECT_EQ(adverts(h), 1);
    EXPECT_EQ(game_state.FullScreen_ad, 26);

    // From then on neither activity asks again, whatever is applied.
    h.pressBack();
    h.frames(1);
    makeupItems(h, 30);
    test::enterDressupFromTheHub(h);
    for (Outfit c : kTestOrder)
        for (int n = 1; n <= 5; ++n) test::applyItem(h, c, n);
    EXPECT_EQ(adverts(h), 1);
    EXPECT_EQ(game_state.FullScreen_ad, 26 + 30 + 30);

    // A new process counts from 0: the twenty-first dress-up item, a necklace, asks again.
    game.restart();
    test::Harness& again = game.harness();
    playIntoTheHub(again);
    makeupItems(again, 10);
    test::enterDressupFromTheHub(again);
    for (int n = 1; n <= 10; ++n) test::applyItem(again, Outfit::earring, n);
    EXPECT_EQ(adverts(again), 0);
    test::applyItem(again, Outfit::necklace, 6);
    EXPECT_EQ(adverts(again), 1);
    EXPECT_EQ(game_state.FullScreen_ad, 1);
}

}  // namespace
