// What the makeup and dress-up activities share: the advert count, the thumbnails' moves and hits, the
// celebration's three picks.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/scene.h"
#include "game/activities/common/celebration.h"
#include "game/activities/common/item_application.h"
#include "game/activities/common/thumbnails.h"
#include "game/app/game_state.h"
#include "tests/game/menu_player.h"

namespace {

using item_panel::Thumbnails;

// The count is compared before it goes up. At 24 of 25 it becomes 25 with no advert; at 25 the
// advert comes and the count restarts at 1, since this item is counted too. A count already past
// the threshold, such as 26 with a threshold of 20, just goes on to 27.
TEST(AdvertCount, AnAdvertComesWithTheItemAfterTheThresholdAndOnlyAtItExactly) {
    struct Case {
        int before;
        int threshold;
        bool advert;
        int after;
    };
    const Case cases[] = {
        {0, 25, false, 1},   {24, 25, false, 25}, {25, 25, true, 1},   {20, 20, true, 1},
        {20, 25, false, 21}, {26, 25, false, 27}, {26, 20, false, 27},
    };
    for (const Case& c : cases) {
        test::Harness h;
        resetGameState();
        game_state.FullScreen_ad = c.before;
        item_panel::countFullScreenAd(c.threshold);
        EXPECT_EQ(game_state.FullScreen_ad, c.after) << c.before << " at " << c.threshold;
        EXPECT_EQ(test::count(h.hostCalls(), "AppLovin_FullAd ()V"), c.advert ? 1 : 0) << c.before;
    }
}

// The two cases cover one and two digits: 1 gives 1, not 01, and 10 is written whole.
TEST(ItemFile, TheNumberTakesThePlaceOfTheMarkWithoutLeadingZeros) {
    EXPECT_EQ(item_panel::itemFile("Lence %d_Use.png", 1), "Lence 1_Use.png");
    EXPECT_EQ(item_panel::itemFile("neckless_panel_%d.png", 10), "neckless_panel_10.png");
}

// Puts ten lip thumbnails on an empty scene. The scene must be running before they are made,
// because they are built on the node that screen points to.
class ItemPanel : public ::testing::Test {
  protected:
    ItemPanel() {
        h.run(eng::Scene::create());
        screen = h.scene();
        lips = Thumbnails(*screen, {1, 1}, "lips", "Lip %d_Penal.png", 10, 0.5f);
    }
    test::Harness h;
    eng::Node* screen = nullptr;
    Thumbnails lips;
};

// Items are numbered from 1, so with ten of them both 0 and 11 lie outside and give null.
TEST_F(ItemPanel, ThumbnailsAreNamedByItemAndScaled) {
    ASSERT_EQ(lips.count(), 10);
    EXPECT_EQ(h.find("lips_thumb_7"), lips.item(7));
    EXPECT_EQ(static_cast<eng::Sprite*>(h.find("lips_thumb_7"))->file(), "Lip 7_Penal.png");
    EXPECT_FLOAT_EQ(lips.item(1)->scaleX(), 0.5f);
    EXPECT_EQ(lips.item(0), nullptr);
    EXPECT_EQ(lips.item(11), nullptr);
}

// The second slide must replace the first, not run beside it, or the thumbnail could end at 715.
// The heights go to items in turn from the first one named: 810 to item 1, 710 to item 2.
TEST_F(ItemPanel, AThumbnailSentOnBeforeItArrivedEndsOnItsNewTarget) {
    lips.place(1, 1500, item_panel::Ys(780, 680));
    lips.slide(1, 715, item_panel::Ys(925, 810));
    h.advance(0.7);
    lips.slide(1, 1500, item_panel::Ys(810, 710));
    h.advance(1.0);
    EXPECT_EQ(lips.item(1)->position(), eng::Vec2(1500, 810));
    EXPECT_EQ(lips.item(2)->position(), eng::Vec2(1500, 710));

    lips.slide(1, 715, item_panel::Ys(925));
    h.advance(0.4);
    // Placing an item must also end its running slide: a second later it is still at 770 and has
    // not been carried on to 925.
    lips.place(1, 1500, item_panel::Ys(770));
    h.advance(1.0);
    EXPECT_EQ(lips.item(1)->position(), eng::Vec2(1500, 770));
}

// Five heights from item 6 on, with only eight items: 925, 810 and 695 go to items 6, 7 and 8,
// while 580 and 465 find no item and are dropped.
TEST_F(ItemPanel, ItemsBeyondTheCountAreSkippedAndEveryTouchedItemCountsInOrder) {
    Thumbnails blusher(*screen, {1, 1}, "blusher", "Blusher %d_Penal.png", 8, 0.5f);
    blusher.place(6, 715, item_panel::Ys(925, 810, 695, 580, 465));
    EXPECT_EQ(blusher.item(8)->position(), eng::Vec2(715, 695));

    // Items 1 and 2 lie on the same spot and item 3 is 200 higher, so one touch at 500 must report
    // both 1 and 2, lowest number first.
    lips.place(1, 715, item_panel::Ys(500, 500, 700));
    std::vector<int> touched;
    lips.forEachTouched({715, 500}, [&](int n) { touched.push_back(n); });
    EXPECT_EQ(touched, (std::vector<int>{1, 2}));
}

// Which pair comes up differs from call to call, so it celebrates until all three have been seen,
// 30 times at most. With equal chances, 30 calls would miss a pair about once in 64,000 runs.
TEST(Celebration, EachOfTheThreePairsComesUpAndLandsWhereAndHowItIsAsked) {
    test::Harness h;
    h.run(eng::Scene::create());
    const std::vector<std::pair<std::string, std::string>> pairs = {
        {"case1", "pretty.mp3"}, {"case2", "ohwow.mp3"}, {"case3", "Perfect.mp3"}};
    std::set<std::string> seen;
    for (int i = 0; i < 30 && seen.size() < 3; ++i) {
        // Clears the round before, so that the single log line and the single sound checked below
        // belong to this celebration.
        test::forget(h);
        eng::ParticleSystem* effect = item_panel::celebrate(*h.scene(), {358, 560}, {1, 1}, 25);
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->name(), "celebration");
        EXPECT_EQ(effect->position(), eng::Vec2(358, 560));
        EXPECT_EQ(effect->localZOrder(), 25);
        ASSERT_EQ(h.logLines().size(), 1u);
        const std::string line = h.logLines()[0];
        // A line that matches no pair passes this loop, but it goes into seen and fails the
        // comparison at the end.
        for (const auto& [log, sound] : pairs) {
            if (line == log) {
                EXPECT_EQ(h.effectsPlayed(), std::vector<std::string>{sound});
            }
        }
        seen.insert(line);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"case1", "case2", "case3"}));
}

}  // namespace
