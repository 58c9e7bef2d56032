// The dress-up scene as it is built: the queen in her default outfit, the category buttons sliding
// in, the panel and thumbnails waiting off the right edge, the back key.
#include <algorithm>

#include <gtest/gtest.h>

#include <span>
#include <string>

#include "engine/core/sprite.h"
#include "engine/stage/transitions.h"
#include "game/app/game_state.h"
#include "tests/game/dressup_layout.h"
#include "tests/game/dressup_player.h"
#include "tests/game/menu_player.h"

namespace {

using test::nodeName;
using test::thumbName;

eng::Sprite* sprite(test::Harness& h, const std::string& name) {
    return test::findAs<eng::Sprite>(h, name);
}

class DressupScene : public test::DressupVisit {};

TEST_F(DressupScene, AFreshVisitShowsItemTwoOfEveryCategoryWithNoChoiceMade) {
    Dressup_playarea* screen = test::dressup(h);
    ASSERT_NE(screen, nullptr);
    for (Outfit c : kTestOrder) {
        const OutfitCategory& row = category(c);
        eng::Sprite* layer = sprite(h, nodeName(c, "layer"));
        ASSERT_NE(layer, nullptr) << row.panel.field;
        EXPECT_EQ(layer->file(), test::useFile(c, 2)) << row.panel.field;
        EXPECT_NEAR(layer->position().x, test::layout(c).layerAt.x, 1e-3f) << row.panel.field;
        EXPECT_NEAR(layer->position().y, test::layout(c).layerAt.y, 1e-3f) << row.panel.field;
        EXPECT_EQ(layer->localZOrder(), test::layout(c).layerZ) << row.panel.field;
        EXPECT_EQ(layer->scaleX(), 1.0f) << row.panel.field;
        EXPECT_GT(layer->contentSize().width, 0) << row.panel.field << ": its image is in the package";
        EXPECT_EQ(screen->choice(c), 0) << row.panel.field;
        EXPECT_EQ(screen->isOpen(c), 0) << row.panel.field;
    }
    EXPECT_EQ(screen->panelPage(), 0);

    eng::Sprite* blusher = sprite(h, "blusher_layer");
    ASSERT_NE(blusher, nullptr);
    EXPECT_EQ(blusher->file(), "Blusher-1_Use.png");
    EXPECT_EQ(blusher->position(), eng::Vec2(362.036f, 748.611f));
    EXPECT_FLOAT_EQ(blusher->scaleX(), 0.95f);
    EXPECT_EQ(sprite(h, "background")->file(), "Dress_I Pad Size.png");
    EXPECT_EQ(sprite(h, "video_button")->position(), eng::Vec2(710, 960));
    EXPECT_FLOAT_EQ(sprite(h, "video_button")->scaleX(), 0.9f);
    eng::Node* panel = h.find("settings_panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->localZOrder(), 500);
}

// Bottom up: the queen, the blusher and the shoes (z 0, in that order), then necklace, dress, hair,
// bracelets and earrings; the necklace lies under the dress.
TEST_F(DressupScene, TheOutfitIsDrawnInItsLayerOrder) {
    const std::vector<std::string> bottomUp = {"character",      "blusher_layer", "shoe_layer",
                                               "necklace_layer", "dress_layer",   "hair_layer",
                                               "bracelet_layer", "earring_layer"};
    const std::vector<eng::Node*>& drawn = test::dressup(h)->children();
    std::vector<std::string> order;
    for (eng::Node* node : drawn)
        for (const std::string& name : bottomUp)
            if (node->name() == name) order.push_back(name);
    EXPECT_EQ(order, bottomUp);
}

TEST_F(DressupScene, ThePanelItsArrowsAndEveryThumbnailWaitOffTheRightEdge) {
    EXPECT_EQ(sprite(h, "side_panel")->position(), eng::Vec2(1500, 520));
    EXPECT_FLOAT_EQ(sprite(h, "side_panel")->scaleY(), 0.9f);
    EXPECT_EQ(sprite(h, "next_button")->position(), eng::Vec2(1500, 150));
    EXPECT_EQ(sprite(h, "back_button")->position(), eng::Vec2(1500, 905));
    for (Outfit c : kTestOrder)
        for (int n = 1; n <= kOutfitItems; ++n) {
            eng::Sprite* thumb = sprite(h, thumbName(c, n));
            ASSERT_NE(thumb, nullptr) << thumbName(c, n);
            EXPECT_EQ(thumb->file(), test::thumbFile(c, n));
            EXPECT_EQ(thumb->position(), eng::Vec2(1500, test::layout(c).restingYs[n - 1]))
                << thumbName(c, n);
            EXPECT_FLOAT_EQ(thumb->scaleX(), 0.6f);
            EXPECT_GT(thumb->contentSize().width, 0) << thumbName(c, n) << ": its image is in the package";
        }
}

// Until a category opens only its buttons, the video button and the settings panel answer.
TEST_F(DressupScene, BeforeTheFirstCategoryTheEmptyPanelPlaceAnswersNothing) {
    test::forget(h);
    for (eng::Vec2 at : {eng::Vec2{715, 735}, {715, 490}, {726, 171}, {716, 839}, {384, 512}}) {
        h.tap(at.x, at.y);
        h.advance(0.2);
    }
    EXPECT_TRUE(h.effectsPlayed().empty());
    EXPECT_TRUE(h.hostCalls().empty());
    EXPECT_EQ(sprite(h, "side_panel")->position(), eng::Vec2(1500, 520));
    EXPECT_EQ(sprite(h, "hair_thumb_1")->position(), eng::Vec2(1500, 770));
}

TEST_F(DressupScene, TheQueenBlinksForOneFifthOfASecondEveryThreeAndAHalf) {
    eng::Sprite* queen = sprite(h, "character");
    int closed = 0;
    for (int frame = 0; frame < 3 * 216; ++frame) {
        h.frames(1);
        if (queen->file() == "dress_Character2.png") ++closed;
    }
    EXPECT_EQ(closed, 3 * 12);
}

// Seventeen frames of 0.2 s with the eyes open, one with them closed: the eyes stay closed for 12
// frames and open again for 204, a blink every 3.6 s.
TEST_F(DressupScene, TheQueensEyesCloseForTwelveFramesAfterTwoHundredAndFourOpen) {
    eng::Sprite* queen = sprite(h, "character");
    const auto closed = [&] { return queen->file() == "dress_Character2.png"; };
    // Frames until the eyes are in the wanted state, at most a blink and a half.
    const auto framesUntil = [&](bool wanted) {
        int frames = 0;
        while (closed() != wanted && frames < 330) {
            h.frames(1);
            ++frames;
        }
        return frames;
    };
    framesUntil(false);
    framesUntil(true);
    for (int blink = 0; blink < 2; ++blink) {
        EXPECT_EQ(framesUntil(false), 12) << "blink " << blink;
        EXPECT_EQ(framesUntil(true), 204) << "blink " << blink;
    }
}

TEST_F(DressupScene, BackKeyLeadsToTheHubAtOnceAndTheNextVisitStartsFromTheDefaults) {
    test::applyItem(h, Outfit::dress, 7);
    ASSERT_EQ(sprite(h, "dress_layer")->file(), "Dress 7_Use.png");
    test::expectBackKeyLeadsStraightTo(h, "level_screen");

    test::tapOn(h, "dressup_button");
    h.advance(2.1);
    ASSERT_EQ(test::runningScreen(h), "Dressup_playarea");
    EXPECT_EQ(sprite(h, "dress_layer")->file(), "Dress 2_Use.png");
    EXPECT_EQ(test::dressup(h)->choice(Outfit::dress), 0);
}

// The settings panel lies above everything of the scene, the celebrations too, and leads to the hub.
TEST_F(DressupScene, TheSettingsPanelLiesOnTopAndItsMenuButtonTurnsThePageBackToTheHub) {
    test::applyItem(h, Outfit::bracelet, 1);
    const std::vector<eng::Node*>& drawn = test::dressup(h)->children();
    // The topmost of the scene's own nodes; only the hint hand, which takes no touch, lies above it.
    const auto top = std::find_if(drawn.rbegin(), drawn.rend(),
                                  [](const eng::Node* n) { return n->name() != "hint_hand"; });
    ASSERT_NE(top, drawn.rend());
    EXPECT_EQ((*top)->name(), "settings_panel");
    test::tapOn(h, "settings_button");
    h.advance(1.4);
    test::tapOn(h, "menu_button");
    h.advance(0.6);
    eng::TransitionScene* turn = test::runningTransition(h);
    ASSERT_NE(turn, nullptr);
    EXPECT_EQ(turn->kind(), eng::TransitionScene::Kind::PageTurnBackward);
    h.advance(2.1);
    EXPECT_EQ(test::runningScreen(h), "level_screen");
}

TEST(DressupButtons, SlideInFromTheLeftInHalfASecondIntoOneColumn) {
    resetGameState();
    test::Harness h;
    h.run(Dressup_playarea::createScene());
    struct Start {
        Outfit c;
        float fromY, toY;
        int z;
    };
    // Top to bottom.
    const Start column[] = {{Outfit::dress, 750, 820, 0},     {Outfit::earring, 600, 690, 0},
                            {Outfit::hair, 470, 560, 0},      {Outfit::necklace, 340, 430, 10},
                            {Outfit::bracelet, 210, 300, 10}, {Outfit::shoe, 80, 170, 10}};
    for (const Start& s : column) {
        eng::Sprite* button = sprite(h, nodeName(s.c, "button"));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->position(), eng::Vec2(-1500, s.fromY));
        EXPECT_EQ(button->localZOrder(), s.z);
        EXPECT_EQ(button->file(), test::layout(s.c).buttonImage);
    }
    h.advance(0.5);
    for (const Start& s : column)
        EXPECT_EQ(sprite(h, nodeName(s.c, "button"))->position(), eng::Vec2(70, s.toY))
            << category(s.c).panel.field;
}

}  // namespace
