// Applying dress-up items: the category's layer takes the item's image, the celebration, and the
// count of applied items that spaces out the full-screen adverts.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/sprite.h"
#include "engine/fx/particle_system.h"
#include "game/app/game_state.h"
#include "tests/game/dressup_layout.h"
#include "tests/game/dressup_player.h"
#include "tests/game/menu_player.h"

namespace {

using test::nodeName;

eng::Sprite* layerOf(test::Harness& h, Outfit c) {
    return test::findAs<eng::Sprite>(h, nodeName(c, "layer"));
}

int adverts(test::Harness& h) {
    return test::count(h.hostCalls(), "AppLovin_FullAd ()V");
}

class DressupItems : public test::DressupVisit {};

// Sixty taps: each puts its item on its own layer at once, at the layer's place and size on the screen,
// and nothing else of the outfit changes.
TEST_F(DressupItems, EveryItemOfEveryCategoryChangesOnlyItsOwnLayer) {
    std::map<Outfit, std::string> worn;
    for (Outfit c : kTestOrder) worn[c] = test::useFile(c, 2);
    for (Outfit c : kTestOrder) {
        eng::Sprite* layer = layerOf(h, c);
        for (int n = 1; n <= kOutfitItems; ++n) {
            test::applyItem(h, c, n);
            worn[c] = test::useFile(c, n);
            for (Outfit other : kTestOrder)
                EXPECT_EQ(layerOf(h, other)->file(), worn[other]) << test::thumbName(c, n);
            EXPECT_EQ(screen->choice(c), n);
            EXPECT_NEAR(layer->position().x, test::layout(c).layerAt.x, 1e-3f);
            EXPECT_NEAR(layer->position().y, test::layout(c).layerAt.y, 1e-3f);
            const eng::Size shown = layer->boundingBox().size;
            EXPECT_NEAR(shown.width, test::layout(c).layerSize.width, 1e-3f) << test::thumbName(c, n);
            EXPECT_NEAR(shown.height, test::layout(c).layerSize.height, 1e-3f) << test::thumbName(c, n);
            EXPECT_EQ(layer->localZOrder(), test::layout(c).layerZ);
        }
    }
    EXPECT_EQ(test::findAs<eng::Sprite>(h, "blusher_layer")->file(), "Blusher-1_Use.png");
    EXPECT_EQ(test::count(h.effectsPlayed(), "texture_change.mp3"), kOutfitCount * kOutfitItems);
    // Item 21 (an earring) finds 20, item 46 (a bracelet) finds 25.
    EXPECT_EQ(adverts(h), 2);
    EXPECT_EQ(game_state.FullScreen_ad, 15);
}

TEST_F(DressupItems, TheCelebrationSitsOnTheLayersWholePointPositionAboveTheOutfit) {
    struct Row {
        const char* log;
        const char* sound;
        const char* effect;
    };
    const std::map<std::string, Row> rows = {
        {"case1", {"case1", "pretty.mp3", "like.plist"}},
        {"case2", {"case2", "ohwow.mp3", "ToolCompleteParticle.plist"}},
        {"case3", {"case3", "Perfect.mp3", "dress.plist"}},
    };
    std::map<std::string, int> seen;
    for (int round = 0; round < 2; ++round)
        for (Outfit c : kTestOrder) {
            test::openCategory(h, c);
            test::forget(h);
            test::tapOn(h, test::thumbName(c, 4));
            EXPECT_FALSE(h.stage().dispatcher().isEnabled());
            const std::vector<eng::Node*> effects = h.findAll("celebration");
            ASSERT_FALSE(effects.empty());
            auto* effect = dynamic_cast<eng::ParticleSystem*>(effects.back());
            ASSERT_NE(effect, nullptr);
            const eng::Vec2 layerAt = test::layout(c).layerAt;
            EXPECT_EQ(effect->position(), eng::Vec2(static_cast<float>(static_cast<int>(layerAt.x)),
                                                    static_cast<float>(static_cast<int>(layerAt.y))))
                << category(c).panel.field;
            EXPECT_EQ(effect->localZOrder(), 25);
            EXPECT_EQ(effect->scaleX(), 1.0f);

            std::string picked;
            for (const auto& [log, row] : rows)
                if (h.logged(log)) picked = log;
            ASSERT_FALSE(picked.empty());
            ++seen[picked];
            EXPECT_EQ(h.effectsPlayed(),
                      (std::vector<std::string>{"texture_change.mp3", rows.at(picked).sound}));
            EXPECT_EQ(effect->config().textureFileName.empty() && effect->config().textureData.empty(),
                      false);
            h.frames(58);
            EXPECT_FALSE(h.stage().dispatcher().isEnabled());
            h.frames(1);
            EXPECT_TRUE(h.stage().dispatcher().isEnabled());
        }
    EXPECT_EQ(seen.size(), 3u) << "twelve celebrations pick each of the three";
    EXPECT_EQ(h.findAll("celebration").size(), 12u) << "earlier effects stay";
}

TEST_F(DressupItems, TheItemAlreadyWornAppliesAgainAndCountsAgain) {
    test::applyItem(h, Outfit::earring, 2);
    test::applyItem(h, Outfit::earring, 2);
    EXPECT_EQ(layerOf(h, Outfit::earring)->file(), "Earing-2_Use.png");
    EXPECT_EQ(screen->choice(Outfit::earring), 2);
    EXPECT_EQ(game_state.FullScreen_ad, 2);
    EXPECT_EQ(test::count(h.effectsPlayed(), "texture_change.mp3"), 2);
    EXPECT_EQ(h.findAll("celebration").size(), 2u);
}

// Hair, dresses, earrings and necklaces ask for an advert when they find the count at exactly 20,
// bracelets and shoes at exactly 25; every item counts one.
TEST_F(DressupItems, WithTheCountAtTwentyANecklaceAsksForTheAdvertAndABraceletDoesNot) {
    for (int i = 0; i < 20; ++i) test::applyItem(h, Outfit::hair, 1 + i % kOutfitItems);
    EXPECT_EQ(game_state.FullScreen_ad, 20);
    EXPECT_EQ(adverts(h), 0);

    test::applyItem(h, Outfit::bracelet, 3);
    EXPECT_EQ(adverts(h), 0);
    EXPECT_EQ(game_state.FullScreen_ad, 21);
    for (int i = 0; i < 4; ++i) test::applyItem(h, Outfit::shoe, 1 + i);
    EXPECT_EQ(game_state.FullScreen_ad, 25);
    test::applyItem(h, Outfit::shoe, 9);
    EXPECT_EQ(adverts(h), 1);
    EXPECT_EQ(game_state.FullScreen_ad, 1);

    for (int i = 0; i < 19; ++i) test::applyItem(h, Outfit::dress, 1 + i % kOutfitItems);
    EXPECT_EQ(game_state.FullScreen_ad, 20);
    test::applyItem(h, Outfit::necklace, 5);
    EXPECT_EQ(adverts(h), 2);
    EXPECT_EQ(game_state.FullScreen_ad, 1);
}

// An item asks for the advert when it finds the count at its category's own number and at no other:
// 20 for hair, dresses, earrings and necklaces, 25 for bracelets and shoes.
TEST_F(DressupItems, EachCategoryAsksForTheAdvertAtItsOwnCountOnly) {
    for (const test::DressupLayout& row : test::kDressupLayout)
        for (int count : {20, 25}) {
            SCOPED_TRACE(std::string(category(row.c).panel.field) + " at " + std::to_string(count));
            game_state.FullScreen_ad = count;  // as the items of earlier visits left it
            const int before = adverts(h);
            test::applyItem(h, row.c, 3);
            const bool asks = count == row.advertAt;
            EXPECT_EQ(adverts(h) - before, asks ? 1 : 0);
            EXPECT_EQ(game_state.FullScreen_ad, asks ? 1 : count + 1);
        }
}

}  // namespace
