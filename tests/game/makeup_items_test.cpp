// Putting makeup on in the makeup activity: the layers, the advert count, the celebration.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game/activities/common/thumbnails.h"
#include "game/app/game_state.h"
#include "game/screens/level_screen.h"
#include "tests/game/makeup_player.h"

namespace {

using test::Makeup;

// The look is compared as a whole map, one image for each category, so a test that changes one
// layer also notices when another changes with it.
const std::map<Makeup::CategoryId, std::string> kDefaultLook = {
    {Makeup::kLens, "Lence 1_Use.png"},       {Makeup::kHair, "makeupHair 8_Use.png"},
    {Makeup::kEyelash, "Eye Lash 4_Use.png"}, {Makeup::kEyeShadow, "Eye Shadow 1_Use.png"},
    {Makeup::kLips, "Lips 1_Use.png"},        {Makeup::kBlusher, "Blusher 1_Use.png"},
    {Makeup::kEarring, "Earing 10_Use.png"},  {Makeup::kNecklace, "Neckless-1_Use.png"},
};

class MakeupItems : public test::MakeupVisit {};

TEST_F(MakeupItems, AFreshSceneShowsTheDefaultLook) {
    EXPECT_EQ(p.look(), kDefaultLook);
}

// Bottom up over the queen, each at its place on her.
TEST_F(MakeupItems, TheLayersAreDrawnInTheirOrderAtTheirPlaces) {
    struct Layer {
        const char* name;
        eng::Vec2 at;
    };
    const Layer bottomUp[] = {
        {"character", {390.988f, 560.920f}},        {"lens_layer", {365.031f, 633.800f}},
        {"eye_shadow_layer", {361.037f, 647.777f}}, {"eyelash_layer", {363.034f, 634.798f}},
        {"necklace_layer", {366.029f, 305.339f}},   {"blusher_layer", {372.019f, 544.946f}},
        {"hair_layer", {309.123f, 381.213f}},       {"earring_layer", {368.023f, 497.025f}},
        {"lips_layer", {366.029f, 492.033f}},
    };
    // Collects the expected names in order, then the screen's children filtered down to those
    // names. As the layers share z-order 0, their order among the children decides which is drawn
    // on top; other children may stand between them.
    std::vector<std::string> want, order;
    for (const Layer& layer : bottomUp) {
        want.push_back(layer.name);
        const eng::Node* node = h.find(layer.name);
        ASSERT_NE(node, nullptr) << layer.name;
        EXPECT_NEAR(node->position().x, layer.at.x, 1e-3f) << layer.name;
        EXPECT_NEAR(node->position().y, layer.at.y, 1e-3f) << layer.name;
        EXPECT_EQ(node->localZOrder(), 0) << layer.name;
    }
    for (const eng::Node* node : p.screen().children())
        if (std::find(want.begin(), want.end(), node->name()) != want.end()) order.push_back(node->name());
    EXPECT_EQ(order, want);
}

TEST_F(MakeupItems, EachItemChangesOnlyItsCategorysLayerToItsImage) {
    // Carries the choices forward: when the second category is tried, the map still expects the
    // last item of the first one, so a layer that fell back to its default would be noticed.
    std::map<Makeup::CategoryId, std::string> look = kDefaultLook;
    for (int id = 0; id < Makeup::kCategories; ++id) {
        const auto c = Makeup::CategoryId(id);
        const Makeup::Category& category = p.category(c);
        // Taken before any item of the category is put on, so each new image must fill exactly the
        // box of the default one.
        const eng::Rect layerBox = p.layer(c)->boundingBox();
        p.open(c);
        for (int n = 1; n <= category.itemCount; ++n) {
            // A panel page shows five items, so the sixth can be tapped only after the panel has
            // been turned.
            if (n == 6) p.turnForward();
            h.audio().clear();
            p.apply(c, n);
            look[c] = item_panel::itemFile(category.panel.useImage, n);
            EXPECT_EQ(p.look(), look) << category.panel.field << " " << n;
            EXPECT_EQ(p.layer(c)->boundingBox(), layerBox) << category.panel.field << " " << n;
            ASSERT_FALSE(h.effectsPlayed().empty());
            EXPECT_EQ(h.effectsPlayed().front(), "texture_change.mp3");
        }
    }
    // 78 items from a fresh start: adverts with the 26th, 51st and 76th.
    EXPECT_EQ(test::count(h.hostCalls(), "AppLovin_FullAd ()V"), 3);
    // The 3 here is the running count, not the number of adverts. The 26th, 51st and 76th items
    // each set it back to 1, and the 77th and 78th bring it to 3.
    EXPECT_EQ(game_state.FullScreen_ad, 3);
}

TEST_F(MakeupItems, TheItemAlreadyOnIsPutOnAgainWithSoundCountAndCelebration) {
    p.open(Makeup::kLips);
    p.apply(Makeup::kLips, 1);
    // Drops the recorded sounds and calls but neither the count nor the celebrations on the
    // screen. That is why the count is 2 and two celebrations are found, while the two sounds
    // belong to the second tap alone.
    test::forget(h);
    p.apply(Makeup::kLips, 1);
    EXPECT_EQ(game_state.FullScreen_ad, 2);
    EXPECT_EQ(h.effectsPlayed().front(), "texture_change.mp3");
    EXPECT_EQ(h.effectsPlayed().size(), 2u);
    EXPECT_EQ(h.findAll("celebration").size(), 2u);
}

TEST_F(MakeupItems, WhileACelebrationsGateIsClosedNothingCounts) {
    p.open(Makeup::kEyeShadow);
    // A bare tap with no wait after it, so the test goes on while touch is still off.
    test::tapOn(h, *p.thumb(Makeup::kEyeShadow, 2));
    EXPECT_FALSE(h.stage().dispatcher().isEnabled());
    test::forget(h);
    h.advance(0.1);
    test::tapOn(h, *p.thumb(Makeup::kEyeShadow, 3));
    test::tapOn(h, "next_button");
    test::tapOn(h, "tool_next_button");
    test::tapOn(h, "video_button");
    h.pressBack();
    // The two waits make 0.5 s and the four taps about 0.13 s more, which keeps the checks below
    // inside the 0.7 s; the 0.2 s that follow go past it.
    h.advance(0.4);
    EXPECT_TRUE(h.effectsPlayed().empty());
    EXPECT_TRUE(h.hostCalls().empty());
    EXPECT_EQ(p.layer(Makeup::kEyeShadow)->file(), "Eye Shadow 2_Use.png");
    EXPECT_EQ(p.screen().panelPage(), 0);
    EXPECT_EQ(p.screen().toolPage(), 1);

    h.advance(0.2);
    ASSERT_TRUE(h.stage().dispatcher().isEnabled());
    test::tapOn(h, "tool_next_button");
    EXPECT_EQ(p.screen().toolPage(), 2);
}

// An item's celebration rests touch for 0.7 s: it comes back in the 43rd frame from the tap's down.
TEST_F(MakeupItems, TouchComesBackSevenTenthsOfASecondAfterAnItemIsTapped) {
    p.open(Makeup::kLips);
    test::tapOn(h, *p.thumb(Makeup::kLips, 2));  // its down and its up: two frames
    // The tap's two frames and these 40 make 42, which is 0.7 * 60, and the gate is still closed;
    // the next frame opens it.
    h.frames(40);
    EXPECT_FALSE(h.stage().dispatcher().isEnabled());
    h.frames(1);
    EXPECT_TRUE(h.stage().dispatcher().isEnabled());
}

TEST_F(MakeupItems, TheVideoButtonAsksTheHostAndClosesTheGateForLonger) {
    test::tapOn(h, "video_button");
    EXPECT_EQ(h.effectsPlayed(), std::vector<std::string>{"click.mp3"});
    EXPECT_EQ(h.hostCalls(), std::vector<std::string>{"displayVideoAds ()V"});
    // The tap's two frames and these 45 make 47, past the 43rd frame in which an item's gate
    // opens. Three more frames bring it to 50, by which time this one has to be open.
    h.advance(0.75);
    EXPECT_FALSE(h.stage().dispatcher().isEnabled());
    h.advance(0.05);
    EXPECT_TRUE(h.stage().dispatcher().isEnabled());
}

TEST_F(MakeupItems, WithAFixedSeedEachCelebrationComesUpAtTheSamePointAboveTheSettingsPanel) {
    p.open(Makeup::kLens);
    std::set<std::string> seen;
    const std::map<std::string, std::string> sounds = {
        {"case1", "pretty.mp3"}, {"case2", "ohwow.mp3"}, {"case3", "Perfect.mp3"}};
    // Which celebration comes is drawn at random, so items are put on until all three have been
    // seen, at most 20 times. Items 1 to 5 are used in turn, which keeps to the first page.
    for (int i = 0; i < 20 && seen.size() < 3; ++i) {
        // Needed in each round, since the search below takes the first line starting with "case"
        // and would otherwise find that of an earlier celebration.
        test::forget(h);
        p.apply(Makeup::kLens, 1 + i % 5);
        const auto lines = h.logLines();
        const auto said = std::find_if(lines.begin(), lines.end(),
                                       [](const std::string& l) { return l.starts_with("case"); });
        ASSERT_NE(said, lines.end());
        seen.insert(*said);
        EXPECT_EQ(h.effectsPlayed().back(), sounds.at(*said));
    }
    EXPECT_EQ(seen, (std::set<std::string>{"case1", "case2", "case3"}));

    const auto& children = h.scene()->children().front()->children();
    const auto panel = std::find_if(children.begin(), children.end(), [](eng::Node* n) {
        return std::string(n->className()) == "Setting_Playarea";
    });
    ASSERT_NE(panel, children.end());
    for (eng::Node* effect : h.findAll("celebration")) {
        EXPECT_EQ(effect->position(), eng::Vec2(358, 560));
        EXPECT_EQ(effect->localZOrder(), 5);
        // Both positions are looked up in the same list of children, so the greater one comes
        // later and is drawn above the panel when their z-orders are equal.
        EXPECT_GT(std::find(children.begin(), children.end(), effect), panel);
    }
}

TEST_F(MakeupItems, TheAdvertCountRunsFromAFreshStartAcrossVisitsAndAsksOnTheTwentySixthItem) {
    p.open(Makeup::kLips);
    for (int i = 0; i < 10; ++i) p.apply(Makeup::kLips, 1 + i % 5);
    EXPECT_EQ(game_state.FullScreen_ad, 10);

    // Out to the hub and in again: the count goes on.
    ASSERT_NO_FATAL_FAILURE(p.visitAgain());
    EXPECT_EQ(game_state.FullScreen_ad, 10);
    p.open(Makeup::kNecklace);
    for (int i = 0; i < 15; ++i) p.apply(Makeup::kNecklace, 1 + i % 5);
    // 10 items before the hub and 15 after it make 25, still without an advert. The next item asks
    // for one and sets the count to 1, not 0, as it counts itself.
    EXPECT_EQ(game_state.FullScreen_ad, 25);
    EXPECT_EQ(test::count(h.hostCalls(), "AppLovin_FullAd ()V"), 0);

    p.apply(Makeup::kNecklace, 3);
    EXPECT_EQ(game_state.FullScreen_ad, 1);
    EXPECT_EQ(test::count(h.hostCalls(), "AppLovin_FullAd ()V"), 1);
}

TEST_F(MakeupItems, AVisitStartsFromTheDefaultLookWhateverTheLastOneChose) {
    p.open(Makeup::kLens);
    p.apply(Makeup::kLens, 4);
    p.open(Makeup::kEarring);
    p.apply(Makeup::kEarring, 2);
    ASSERT_EQ(p.layer(Makeup::kEarring)->file(), "Earing 2_Use.png");

    ASSERT_NO_FATAL_FAILURE(p.visitAgain());
    EXPECT_EQ(p.look(), kDefaultLook);
    EXPECT_EQ(p.screen().toolPage(), 1);
    // Category ids run from 0 to kCategories - 1, so kCategories itself stands for no category
    // being open.
    EXPECT_EQ(p.screen().shownCategory(), Makeup::kCategories);
}

}  // namespace
