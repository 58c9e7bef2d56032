// The count of applied items that spaces out the full-screen adverts, over a whole run of the game:
// it lives in memory only, counts on across visits, and compares for equality only.
#include <gtest/gtest.h>

#include "game/app/game_state.h"
#include "tests/game/dressup_player.h"
#include "tests/game/game_run.h"
#include "tests/game/menu_player.h"

namespace {

int adverts(test::Harness& h) {
    return test::count(h.hostCalls(), "AppLovin_FullAd ()V");
}

// From launch: the loading screen, the main menu's play button, the hub, the dress-up entry.
void playIntoDressup(test::Harness& h) {
    h.advance(11.5);
    test::tapOn(h, "play_button");
    h.advance(1.2);
    test::enterDressupFromTheHub(h);
}

TEST(DressupAdvertCount, OncePastTwentyFiveNoItemAsksAgainUntilTheGameStartsAfresh) {
    test::GameRun game;
    playIntoDressup(game.harness());
    test::Harness& h = game.harness();
    for (int n = 1; n <= 20; ++n) test::applyItem(h, Outfit::hair, 1 + (n - 1) % kOutfitItems);
    test::applyItem(h, Outfit::bracelet, 4);
    EXPECT_EQ(adverts(h), 0) << "a bracelet at 20 asks for nothing";
    for (int n = 1; n <= 4; ++n) test::applyItem(h, Outfit::shoe, n);
    ASSERT_EQ(FullScreen_ad, 25);
    test::applyItem(h, Outfit::dress, 3);
    EXPECT_EQ(adverts(h), 0) << "a dress at 25 asks for nothing and takes the count past 25";

    // A visit to the hub and back keeps the count; no category asks again.
    h.pressBack();
    h.frames(1);
    test::enterDressupFromTheHub(h);
    for (Outfit c : kTestOrder)
        for (int n = 1; n <= 5; ++n) test::applyItem(h, c, n);
    EXPECT_EQ(adverts(h), 0);
    EXPECT_EQ(FullScreen_ad, 26 + 30);

    // A new process counts from 0: the twenty-first item, a necklace, asks for the advert.
    game.restart();
    test::Harness& again = game.harness();
    playIntoDressup(again);
    for (int n = 1; n <= 20; ++n) test::applyItem(again, Outfit::earring, 1 + (n - 1) % kOutfitItems);
    EXPECT_EQ(adverts(again), 0);
    test::applyItem(again, Outfit::necklace, 6);
    EXPECT_EQ(adverts(again), 1);
    EXPECT_EQ(FullScreen_ad, 1);
}

}  // namespace
