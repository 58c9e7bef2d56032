// The dress-up item panel: opening a category, paging its ten items five at a time, the video button.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "engine/core/sprite.h"
#include "tests/game/dressup_layout.h"
#include "tests/game/dressup_player.h"
#include "tests/game/menu_player.h"
#include "tests/game/tap_targets.h"

namespace {

using test::nodeName;
using test::thumbName;

eng::Vec2 at(test::Harness& h, const std::string& name) {
    eng::Node* node = h.find(name);
    return node ? node->position() : eng::Vec2{-1, -1};
}

void expectAt(test::Harness& h, const std::string& name, eng::Vec2 expected) {
    const eng::Vec2 actual = at(h, name);
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << name;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << name;
}

// Five items of a category from item `from` on, at X with the page's Y values.
void expectItems(test::Harness& h, Outfit c, int from, float x, std::span<const float> y) {
    for (std::size_t k = 0; k < y.size(); ++k)
        expectAt(h, thumbName(c, from + static_cast<int>(k)), {x, y[k]});
}

// The arrows once a tap on next (page 1 shown) or on back (page 0) has settled. Back from page 1 the
// next arrow stands at 171.559, also for the dresses.
void expectArrowsAfterNext(test::Harness& h) {
    expectAt(h, "next_button", {1500, 170});
    expectAt(h, "back_button", {716, 839.461f});
}
void expectArrowsAfterBack(test::Harness& h) {
    expectAt(h, "next_button", {726.437f, 171.559f});
    expectAt(h, "back_button", {1500, 820});
}

bool gateOpen(test::Harness& h) {
    return h.stage().dispatcher().isEnabled();
}

class DressupPanel : public test::DressupVisit {};

// Whatever was shown before (another category, its second page), a category opens on its items 1 to 5
// with the next arrow, and every other category's thumbnails leave.
TEST_F(DressupPanel, EachCategoryOpensOnItsFirstFiveItemsAndSendsTheOthersAway) {
    for (Outfit c : kTestOrder) {
        const OutfitCategory& row = category(c);
        if (c != kTestOrder.front()) test::nextPage(h);
        test::forget(h);
        test::tapOn(h, nodeName(c, "button"));
        EXPECT_EQ(h.effectsPlayed(), std::vector<std::string>{"tap_sound.mp3"}) << row.panel.field;
        EXPECT_EQ(screen->panelPage(), 0) << row.panel.field;
        for (Outfit other : kTestOrder)
            EXPECT_EQ(screen->isOpen(other), other == c ? 1 : 0) << row.panel.field;
        h.advance(0.8);

        expectAt(h, "side_panel", {700, 500});
        expectAt(h, "next_button", {726.437f, test::layout(c).nextArrowY});
        expectAt(h, "back_button", {1500, 820});
        expectItems(h, c, 1, 715, test::layout(c).openYs);
        for (int n = 6; n <= kOutfitItems; ++n) EXPECT_EQ(at(h, thumbName(c, n)).x, 1500) << thumbName(c, n);
        for (Outfit other : kTestOrder) {
            if (other == c) continue;
            for (int n = 1; n <= kOutfitItems; ++n)
                expectAt(h, thumbName(other, n), {1500, 810.0f - 100 * ((n - 1) % 6)});
        }
        h.advance(0.25);
    }
}

TEST_F(DressupPanel, OpeningACategoryBlocksInputForASecond) {
    test::tapOn(h, "earring_button");
    EXPECT_FALSE(gateOpen(h));
    h.frames(57);
    EXPECT_FALSE(gateOpen(h));
    test::tapOn(h, "hair_button");
    EXPECT_EQ(screen->isOpen(Outfit::hair), 0) << "the tap fell into the closed gate";
    h.frames(1);
    EXPECT_TRUE(gateOpen(h));
    test::tapOn(h, "hair_button");
    EXPECT_EQ(screen->isOpen(Outfit::hair), 1);
}

// The hair button breathes for a second, the others for 0.4 s; both end at the plain scale of 1.
TEST_F(DressupPanel, TheTappedButtonPulsesLongerForHair) {
    struct Case {
        Outfit c;
        float half;
    };
    for (const Case& k : {Case{Outfit::hair, 0.5f}, Case{Outfit::shoe, 0.2f}, Case{Outfit::dress, 0.2f}}) {
        eng::Node* button = h.find(nodeName(k.c, "button"));
        test::tapOn(h, *button);
        h.frames(static_cast<int>(k.half * 60 + 0.5f) - 1);
        EXPECT_FLOAT_EQ(button->scaleX(), 0.9f) << category(k.c).panel.field;
        EXPECT_FLOAT_EQ(button->scaleY(), 0.9f) << category(k.c).panel.field;
        h.frames(static_cast<int>(k.half * 60 + 0.5f));
        EXPECT_FLOAT_EQ(button->scaleX(), 1.0f) << category(k.c).panel.field;
        h.advance(1.1);
    }
}

// The arrows swap on every tap and never close the gate; items 6 to 10 come in on the next arrow and
// items 1 to 5 on the back arrow, each category with its own slots and parking points.
TEST_F(DressupPanel, TheArrowsTurnEveryCategorysPagesBothWays) {
    using Roads = test::DressupLayout;
    struct Turn {
        const char* arrow;
        const char* sound;
        int page;
        void (*expectArrows)(test::Harness&);
        int inFrom;  // the items that come into the slots, and their road
        test::Five Roads::*in;
        int outFrom;  // the items that leave for their parking points, and their road
        test::Five Roads::*out;
    };
    const Turn turns[] = {
        {"next_button", "click.mp3", 1, expectArrowsAfterNext, 6, &Roads::forwardInYs, 1,
         &Roads::forwardOutYs},
        {"back_button", "tap_sound.mp3", 0, expectArrowsAfterBack, 1, &Roads::backInYs, 6, &Roads::backOutYs},
    };
    for (Outfit c : kTestOrder) {
        const Roads& roads = test::layout(c);
        test::openCategory(h, c);
        for (const Turn& turn : turns) {
            SCOPED_TRACE(std::string(category(c).panel.field) + " " + turn.arrow);
            test::forget(h);
            test::tapOn(h, turn.arrow);
            EXPECT_TRUE(gateOpen(h));
            EXPECT_EQ(h.effectsPlayed(), std::vector<std::string>{turn.sound});
            EXPECT_EQ(screen->panelPage(), turn.page);
            h.advance(0.8);
            turn.expectArrows(h);
            expectItems(h, c, turn.inFrom, 715, roads.*turn.in);
            expectItems(h, c, turn.outFrom, 1500, roads.*turn.out);
        }
    }
    EXPECT_EQ(std::span<const float>(category(Outfit::shoe).panel.roads.openYs)[0], 745);
    EXPECT_EQ(std::span<const float>(category(Outfit::shoe).panel.roads.backInYs)[0], 740);
}

// One finger puts on one item: on every page of every category no two of the buttons, arrows and
// thumbnails that show share a point.
TEST_F(DressupPanel, EverythingThatShowsOnEveryPageIsHitAlone) {
    for (Outfit c : kTestOrder) {
        test::openCategory(h, c);
        for (int page = 0; page < 3; ++page) {
            SCOPED_TRACE(std::string(category(c).panel.field) + " page " + std::to_string(page % 2));
            EXPECT_EQ(test::sharedPoints(test::shownTapTargets(*screen)), std::vector<std::string>{});
            if (page == 0) test::nextPage(h);
            if (page == 1) test::previousPage(h);
        }
    }
}

// The arrows take half a second to their places: they arrive in the 31st frame from the tap's down.
TEST_F(DressupPanel, TheArrowsArriveHalfASecondAfterTheTap) {
    test::openCategory(h, Outfit::earring);
    struct Arrival {
        const char* arrow;
        const char* moved;
        eng::Vec2 to;
    };
    for (const Arrival& a : {Arrival{"next_button", "back_button", {716, 839.461f}},
                             Arrival{"back_button", "next_button", {726.437f, 171.559f}}}) {
        SCOPED_TRACE(a.arrow);
        test::tapOn(h, a.arrow);  // its down and its up: two frames
        h.frames(28);
        EXPECT_NE(at(h, a.moved), a.to);
        h.frames(1);
        expectAt(h, a.moved, a.to);
        h.advance(0.5);
    }
}

TEST_F(DressupPanel, TwoQuickNextTapsCountTwiceButTurnThePageOnce) {
    test::openCategory(h, Outfit::necklace);
    test::tapOn(h, "next_button");
    test::tapOn(h, "next_button");
    EXPECT_EQ(screen->panelPage(), 2);
    h.advance(0.85);
    expectItems(h, Outfit::necklace, 6, 715, test::layout(Outfit::necklace).forwardInYs);
    expectArrowsAfterNext(h);

    test::tapOn(h, "back_button");
    EXPECT_EQ(screen->panelPage(), 1);
    h.advance(0.85);
    expectArrowsAfterBack(h);
    expectItems(h, Outfit::necklace, 6, 715, test::layout(Outfit::necklace).forwardInYs);
    expectItems(h, Outfit::necklace, 1, 1500, test::layout(Outfit::necklace).forwardOutYs);

    // The shown items 6 to 10 still work, and opening a category starts again from page 0.
    test::tapOn(h, "necklace_thumb_8");
    h.advance(1.05);
    EXPECT_EQ(screen->choice(Outfit::necklace), 8);
    test::openCategory(h, Outfit::bracelet);
    EXPECT_EQ(screen->panelPage(), 0);
    expectItems(h, Outfit::bracelet, 1, 715, test::layout(Outfit::bracelet).openYs);
}

// A back tap before the page has settled sends the items back from wherever they are: none is left
// half-way, on the panel's edge.
TEST_F(DressupPanel, APageTurnedBackMidwayLeavesNoItemHalfWay) {
    test::openCategory(h, Outfit::dress);
    test::tapOn(h, "next_button");
    h.advance(0.5);
    test::tapOn(h, "back_button");
    h.advance(0.85);
    expectItems(h, Outfit::dress, 1, 715, test::layout(Outfit::dress).backInYs);
    expectItems(h, Outfit::dress, 6, 1500, test::layout(Outfit::dress).backOutYs);
    expectArrowsAfterBack(h);
}

TEST_F(DressupPanel, TappingTheShownCategorysButtonDoesNothing) {
    test::openCategory(h, Outfit::hair);
    test::nextPage(h);
    test::forget(h);
    eng::Node* button = h.find("hair_button");
    test::tapOn(h, *button);
    h.advance(0.3);
    EXPECT_TRUE(h.effectsPlayed().empty());
    EXPECT_TRUE(gateOpen(h));
    EXPECT_FLOAT_EQ(button->scaleX(), 1.0f);
    EXPECT_EQ(screen->panelPage(), 1);
    expectItems(h, Outfit::hair, 6, 715, test::layout(Outfit::hair).forwardInYs);
}

TEST_F(DressupPanel, TheVideoButtonAsksTheHostAndBlocksInputForEightTenths) {
    test::forget(h);
    test::tapOn(h, "video_button");
    EXPECT_EQ(h.hostCalls(), std::vector<std::string>{"displayVideoAds ()V"});
    EXPECT_EQ(h.effectsPlayed(), std::vector<std::string>{"click.mp3"});
    EXPECT_FALSE(gateOpen(h));
    h.frames(45);
    test::tapOn(h, "shoe_button");
    EXPECT_EQ(screen->isOpen(Outfit::shoe), 0);
    h.frames(1);
    EXPECT_TRUE(gateOpen(h));
    test::tapOn(h, "shoe_button");
    EXPECT_EQ(screen->isOpen(Outfit::shoe), 1);
}

}  // namespace
