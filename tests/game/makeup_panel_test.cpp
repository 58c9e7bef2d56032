// The makeup activity's tool bar, categories and item panel, played by taps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/game/makeup_player.h"
#include "tests/game/tap_targets.h"

namespace {

using test::Makeup;

constexpr float kSlotYs[] = {925, 810, 695, 580, 465};

bool onScreen(const eng::Node& node) {
    const eng::Rect box = node.boundingBox();
    return box.maxX() > 0 && box.minX() < 768 && box.maxY() > 0 && box.minY() < 1024;
}

class MakeupPanel : public test::MakeupVisit {
  protected:
    // Thumbnails of every category that lie on the screen, as "<category> <n>".
    std::vector<std::string> shownThumbs() const {
        std::vector<std::string> shown;
        for (int id = 0; id < Makeup::kCategories; ++id) {
            const auto c = Makeup::CategoryId(id);
            for (int n = 1; n <= p.category(c).itemCount; ++n) {
                if (onScreen(*p.thumb(c, n)))
                    shown.push_back(p.category(c).panel.field + (" " + std::to_string(n)));
            }
        }
        return shown;
    }
    // Items first..last of the category stand in slots 1, 2, … (a few items sit up to 15 units off).
    void expectInSlots(Makeup::CategoryId c, int first, int last) const {
        for (int n = first; n <= last; ++n) {
            const eng::Vec2 at = p.thumb(c, n)->position();
            EXPECT_FLOAT_EQ(at.x, 715) << p.category(c).panel.field << " " << n;
            EXPECT_NEAR(at.y, kSlotYs[n - first], 15.01f) << p.category(c).panel.field << " " << n;
        }
    }
    // What shows can each be hit alone by a child's finger: no two of the screen's buttons, tabs,
    // arrows and thumbnails share a point, and the panel's thumbnails and arrows are each a good
    // finger wide and high.
    void expectApartAndBigEnough() const {
        EXPECT_EQ(test::sharedPoints(test::shownTapTargets(p.screen())), std::vector<std::string>{});
        for (const char* arrow : {"next_button", "back_button"}) {
            const eng::Node* node = h.find(arrow);
            if (!onScreen(*node)) continue;
            EXPECT_GE(node->boundingBox().size.width, 90) << arrow;
            EXPECT_GE(node->boundingBox().size.height, 40) << arrow;
        }
        for (int id = 0; id < Makeup::kCategories; ++id) {
            for (int n = 1; n <= p.category(Makeup::CategoryId(id)).itemCount; ++n) {
                const eng::Node* thumb = p.thumb(Makeup::CategoryId(id), n);
                if (!onScreen(*thumb)) continue;
                EXPECT_GE(thumb->boundingBox().size.width, 90) << thumb->name();
                EXPECT_GE(thumb->boundingBox().size.height, 75) << thumb->name();
            }
        }
    }
    std::vector<std::string> thumbsOf(Makeup::CategoryId c, int first, int last) const {
        std::vector<std::string> names;
        for (int n = first; n <= last; ++n)
            names.push_back(p.category(c).panel.field + (" " + std::to_string(n)));
        return names;
    }
};

TEST_F(MakeupPanel, AFreshSceneShowsPageOneOfTheToolBarAndNothingOfThePanel) {
    EXPECT_EQ(p.screen().toolPage(), 1);
    for (const char* name : {"lens_button", "eyelash_button", "eye_shadow_button", "tool_next_button"}) {
        EXPECT_TRUE(onScreen(*h.find(name))) << name;
    }
    for (const char* name : {"hair_button", "lips_button", "blusher_button", "earring_button",
                             "necklace_button", "side_panel", "next_button", "back_button"}) {
        EXPECT_FALSE(onScreen(*h.find(name))) << name;
    }
    // The tool-panel arrows are long tabs shared with the spa: parked, the back arrow's tab reaches in
    // from the left edge, its arrow still off the screen.
    EXPECT_LE(h.find("tool_back_button")->boundingBox().maxX(), 50);
    EXPECT_LT(h.find("tool_back_button")->position().x, 0);
    EXPECT_TRUE(shownThumbs().empty());

    // The right-hand side, where the panel will be, does nothing yet.
    test::forget(h);
    for (float y : kSlotYs) h.tap(715, y);
    h.tap(725, 375);
    EXPECT_TRUE(h.effectsPlayed().empty());
    EXPECT_TRUE(h.stage().dispatcher().isEnabled());
}

TEST_F(MakeupPanel, TheToolBarWalksThroughItsThreePagesWithTheOuterArrowParkedOffTheScreen) {
    struct Page {
        int page;
        std::vector<const char*> shown;
    };
    const Page pages[] = {
        {1, {"lens_button", "eyelash_button", "eye_shadow_button"}},
        {2, {"hair_button", "lips_button", "blusher_button"}},
        {3, {"earring_button", "necklace_button"}},
    };
    const char* all[] = {"lens_button", "eyelash_button", "eye_shadow_button", "hair_button",
                         "lips_button", "blusher_button", "earring_button",    "necklace_button"};
    for (int page : {2, 3, 2, 1}) {
        test::forget(h);
        p.showToolPage(page);
        EXPECT_EQ(h.effectsPlayed(), std::vector<std::string>{"click.mp3"}) << page;
        const Page& want = pages[page - 1];
        for (const char* name : all) {
            const bool expected =
                std::find(want.shown.begin(), want.shown.end(), std::string(name)) != want.shown.end();
            EXPECT_EQ(onScreen(*h.find(name)), expected) << name << " on page " << page;
        }
        EXPECT_EQ(h.find("tool_back_button")->position().x > 0, page > 1) << page;
        EXPECT_EQ(onScreen(*h.find("tool_next_button")), page < 3) << page;
    }
    // From page 3 back to 2 the lips button stops 10 units short of where it stood coming from page 1.
    p.showToolPage(2);
    EXPECT_FLOAT_EQ(h.find("lips_button")->position().x, 380);
    p.showToolPage(3);
    p.showToolPage(2);
    EXPECT_FLOAT_EQ(h.find("lips_button")->position().x, 370);

    // On page 1 the parked back arrow's tab reaches in from the edge: a tap on it only counts the page
    // down and places nothing. The forward arrow, parked far off, cannot be reached.
    p.showToolPage(1);
    test::forget(h);
    h.tap(10, 310);
    EXPECT_EQ(p.screen().toolPage(), 0);
    for (const char* name : pages[0].shown) EXPECT_TRUE(onScreen(*h.find(name))) << name;
    p.showToolPage(3);
    h.tap(767, 310);
    h.tap(768, 310);
    EXPECT_EQ(p.screen().toolPage(), 3);
}

TEST_F(MakeupPanel, EveryCategoryOpensFromItsPageWithItsFirstFiveAndPagesToTheRest) {
    for (int id = 0; id < Makeup::kCategories; ++id) {
        const auto c = Makeup::CategoryId(id);
        const int count = p.category(c).itemCount;
        p.showToolPage(p.category(c).toolPage);
        test::forget(h);
        p.open(c);
        EXPECT_EQ(h.effectsPlayed(),
                  std::vector<std::string>{c == Makeup::kEarring ? "click.mp3" : "tap_sound.mp3"})
            << p.category(c).panel.field;
        EXPECT_EQ(p.screen().shownCategory(), c);
        EXPECT_EQ(shownThumbs(), thumbsOf(c, 1, 5));
        expectInSlots(c, 1, 5);
        EXPECT_TRUE(onScreen(*h.find("next_button")));
        EXPECT_FALSE(onScreen(*h.find("back_button")));
        EXPECT_TRUE(onScreen(*h.find("side_panel")));
        expectApartAndBigEnough();

        test::forget(h);
        p.turnForward();
        EXPECT_EQ(h.effectsPlayed(), std::vector<std::string>{"click.mp3"});
        EXPECT_EQ(p.screen().panelPage(), 1);
        EXPECT_EQ(shownThumbs(), thumbsOf(c, 6, count));
        expectInSlots(c, 6, count);
        EXPECT_FALSE(onScreen(*h.find("next_button")));
        EXPECT_TRUE(onScreen(*h.find("back_button")));
        expectApartAndBigEnough();

        p.turnBack();
        EXPECT_EQ(p.screen().panelPage(), 0);
        EXPECT_EQ(shownThumbs(), thumbsOf(c, 1, 5));
        expectInSlots(c, 1, 5);
    }
}

TEST_F(MakeupPanel, TheBlushersSecondPageShowsThreeItems) {
    p.open(Makeup::kBlusher);
    p.turnForward();
    EXPECT_EQ(shownThumbs(), (std::vector<std::string>{"blusher 6", "blusher 7", "blusher 8"}));
    for (float y : {580.0f, 465.0f}) {
        test::forget(h);
        h.tap(715, y);
        EXPECT_TRUE(h.effectsPlayed().empty()) << y;
    }
}

TEST_F(MakeupPanel, OpeningACategoryWhileAnotherShowsItsSecondPageShowsTheNewOnesFirstFive) {
    p.open(Makeup::kLens);
    p.turnForward();
    p.open(Makeup::kEyeShadow);
    EXPECT_EQ(p.screen().panelPage(), 0);
    EXPECT_EQ(shownThumbs(), thumbsOf(Makeup::kEyeShadow, 1, 5));
    EXPECT_TRUE(onScreen(*h.find("next_button")));
    EXPECT_FALSE(onScreen(*h.find("back_button")));

    // Back to the lens: its items 1 to 5, although it was left on its second page.
    p.open(Makeup::kLens);
    EXPECT_EQ(shownThumbs(), thumbsOf(Makeup::kLens, 1, 5));
}

// Points that look like slips but decide where later slides start and end.
TEST_F(MakeupPanel, TheOddPointsStayAsTheyAre) {
    p.open(Makeup::kLens);
    EXPECT_EQ(h.find("next_button")->position(), eng::Vec2(725.437f, 370));
    p.turnForward();
    p.turnBack();
    EXPECT_EQ(p.thumb(Makeup::kLens, 6)->position(), eng::Vec2(7150, 925));
    EXPECT_EQ(p.thumb(Makeup::kLens, 10)->position(), eng::Vec2(7150, 580));
    EXPECT_EQ(h.find("next_button")->position(), eng::Vec2(726.437f, 370));

    p.open(Makeup::kEyelash);
    EXPECT_EQ(p.thumb(Makeup::kEyelash, 1)->position(), eng::Vec2(715, 915));
    EXPECT_EQ(h.find("next_button")->position(), eng::Vec2(725.437f, 375));
    // Opening the hair puts the eyelashes at once at the hair's parking points.
    p.open(Makeup::kHair);
    EXPECT_EQ(p.thumb(Makeup::kEyelash, 2)->position(), eng::Vec2(1500, 605));
}

// What each category's thumbnails show, item n's image between the two parts.
struct ThumbImage {
    Makeup::CategoryId c;
    const char* before;
    const char* after;
};
constexpr ThumbImage kThumbImages[] = {
    {Makeup::kLens, "Lence ", "_Penal.png"},     {Makeup::kHair, "Hair ", "_Penal.png"},
    {Makeup::kEyelash, "Eye Lash ", "_Use.png"}, {Makeup::kEyeShadow, "Eye Shadow ", "_Penal.png"},
    {Makeup::kLips, "Lip ", "_Penal.png"},       {Makeup::kBlusher, "Blusher ", "_Penal.png"},
    {Makeup::kEarring, "Earing ", "_Penal.png"}, {Makeup::kNecklace, "neckless_panel_", ".png"},
};

// The images of the thumbnails on the screen, top to bottom.
std::vector<std::string> shownImages(const Makeup& screen) {
    std::vector<const eng::Sprite*> shown;
    for (const eng::Node* node : screen.children()) {
        const auto* sprite = dynamic_cast<const eng::Sprite*>(node);
        if (sprite && sprite->name().find("_thumb_") != std::string::npos && onScreen(*sprite))
            shown.push_back(sprite);
    }
    std::sort(shown.begin(), shown.end(),
              [](const eng::Sprite* a, const eng::Sprite* b) { return a->position().y > b->position().y; });
    std::vector<std::string> files;
    for (const eng::Sprite* sprite : shown) files.push_back(sprite->file());
    return files;
}

TEST_F(MakeupPanel, EachCategoryShowsItsOwnThumbnailsOnBothPages) {
    for (const ThumbImage& row : kThumbImages) {
        const int count = row.c == Makeup::kBlusher ? 8 : 10;
        const auto images = [&](int first, int last) {
            std::vector<std::string> files;
            for (int n = first; n <= last; ++n) files.push_back(row.before + std::to_string(n) + row.after);
            return files;
        };
        p.open(row.c);
        EXPECT_EQ(shownImages(p.screen()), images(1, 5));
        p.turnForward();
        EXPECT_EQ(shownImages(p.screen()), images(6, count));
    }
}

// Opening another category puts the hair's thumbnails back at their resting points at once; the
// thumbnails of the others slide away in 0.8 s.
TEST_F(MakeupPanel, TheHairsThumbnailsVanishAtOnceAndTheOthersSlideAway) {
    constexpr float kHairRestingYs[] = {770, 605, 580, 480, 380};
    p.open(Makeup::kHair);
    test::tapOn(h, "lips_button");
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(p.thumb(Makeup::kHair, n)->position(), eng::Vec2(1500, kHairRestingYs[n - 1])) << n;

    h.advance(0.8);
    test::tapOn(h, "hair_button");
    EXPECT_LT(p.thumb(Makeup::kLips, 1)->position().x, 1500);
    h.advance(0.8);
    EXPECT_EQ(p.thumb(Makeup::kLips, 1)->position(), eng::Vec2(1500, 810));
}

TEST_F(MakeupPanel, TappingTheOpenCategorysButtonDoesNothing) {
    p.open(Makeup::kEyelash);
    const eng::Vec2 lash1 = p.thumb(Makeup::kEyelash, 1)->position();
    test::forget(h);
    test::tapOn(h, "eyelash_button");
    EXPECT_TRUE(h.effectsPlayed().empty());
    EXPECT_TRUE(h.stage().dispatcher().isEnabled());
    h.advance(1);
    EXPECT_EQ(p.thumb(Makeup::kEyelash, 1)->position(), lash1);
    EXPECT_EQ(p.screen().shownCategory(), Makeup::kEyelash);
}

TEST_F(MakeupPanel, TwoQuickNextTapsCountTwoAndLaterArrowTapsMoveOnlyTheArrows) {
    p.open(Makeup::kLips);
    test::tapOn(h, "next_button");
    test::tapOn(h, "next_button");  // still sliding away under the finger
    EXPECT_EQ(p.screen().panelPage(), 2);
    h.advance(0.8);
    EXPECT_EQ(shownThumbs(), thumbsOf(Makeup::kLips, 6, 10));

    const auto before = shownThumbs();
    p.turnBack();
    EXPECT_EQ(p.screen().panelPage(), 1);
    EXPECT_EQ(shownThumbs(), before);
    EXPECT_TRUE(onScreen(*h.find("next_button")));
    EXPECT_FALSE(onScreen(*h.find("back_button")));
    p.turnForward();
    EXPECT_EQ(p.screen().panelPage(), 2);
    EXPECT_EQ(shownThumbs(), before);

    // Another category starts again from page 0.
    p.open(Makeup::kHair);
    EXPECT_EQ(p.screen().panelPage(), 0);
    p.turnForward();
    EXPECT_EQ(shownThumbs(), thumbsOf(Makeup::kHair, 6, 10));
}

TEST_F(MakeupPanel, OpeningACategoryClosesTheGateForLessThanItsThumbnailsTakeToArrive) {
    test::tapOn(h, "lens_button");
    EXPECT_FALSE(h.stage().dispatcher().isEnabled());
    h.advance(0.65);
    EXPECT_FALSE(h.stage().dispatcher().isEnabled());
    h.advance(0.05);
    EXPECT_TRUE(h.stage().dispatcher().isEnabled());
    EXPECT_NE(p.thumb(Makeup::kLens, 1)->position().x, 715);
}

TEST_F(MakeupPanel, ABackKeyLeadsToTheHubWhateverThePanelShows) {
    p.open(Makeup::kNecklace);
    p.turnForward();
    test::expectBackKeyLeadsStraightTo(h, "level_screen");
}

}  // namespace
