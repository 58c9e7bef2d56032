// The hint hand: a child who stops is shown what to do, and following the hand does it.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/activities/common/hint_hand.h"
#include "game/activities/common/setting_playarea.h"
#include "game/activities/dressup/dressup_playarea.h"
#include "game/activities/makeup/makeup_screen_playarea.h"
#include "game/activities/spa/spa_screen_playarea.h"
#include "game/app/game_state.h"
#include "tests/game/hint_player.h"
#include "tests/game/menu_player.h"
#include "tests/game/spa_player.h"

namespace test {
namespace {

// The hand pressed and let go in one place.
bool isTap(const HintDrag& drag) {
    return !drag.points.empty() && std::all_of(drag.points.begin(), drag.points.end(),
                                               [&](eng::Vec2 p) { return p == drag.points.front(); });
}

class SpaHintTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetGameState();
        h.run(spa_screen_playarea::createScene());
        h.frames(1);
        ASSERT_NE(hand(h), nullptr);
    }
    int step() const { return spaScreen(h)->toolNeedToUse(); }
    Harness h;
};

// Following the hand alone, step by step, the child gets through the whole treatment: at each step
// the hand presses the breathing tool, and its drag, replayed as the child's finger, does the step
// while the finger is still down (so the reward, the next tool's pulse and the page turn all come).
TEST_F(SpaHintTest, TheHandShowsEveryStepAndItsDragDoesIt) {
    for (int s = 1; s <= 15; ++s) {
        SCOPED_TRACE("step " + std::to_string(s));
        ASSERT_EQ(step(), s);
        const HintDrag drag = watchHint(h, 12);
        ASSERT_FALSE(drag.points.empty()) << "no hand after 12 s";
        const eng::Rect tool = boxOnScreen(h, "panel_tool_" + std::to_string(s));
        EXPECT_TRUE(tool.containsPoint(drag.points.front()))
            << "pressed at " << drag.points.front().x << ", " << drag.points.front().y;
        replay(h, drag);
        if (s == 7 || s == 8) h.advance(2.2);  // the slices rest on the eyes
        EXPECT_EQ(step(), s + 1);
        // A page turn, when the step ends a page, needs 1.5 s.
        h.advance(1.6);
    }
    // Treatment done: the settings button, then the menu button in the folded-out panel.
    const HintDrag settings = watchHint(h, 12);
    ASSERT_TRUE(isTap(settings));
    // The last towel folds the panel out itself; it is shut again here so the hand starts at the button.
    if (game_state.g_spa_setting_panel->isOpen()) {
        EXPECT_TRUE(boxOnScreen(h, "menu_button").containsPoint(settings.points.front()));
        tapOn(h, "settings_button");
        h.advance(1.5);
        const HintDrag shut = watchHint(h, 12);
        ASSERT_TRUE(isTap(shut));
        EXPECT_TRUE(boxOnScreen(h, "settings_button").containsPoint(shut.points.front()));
        replay(h, shut);
    } else {
        EXPECT_TRUE(boxOnScreen(h, "settings_button").containsPoint(settings.points.front()));
        replay(h, settings);
    }
    h.advance(1.5);
    ASSERT_TRUE(game_state.g_spa_setting_panel->isOpen());
    const HintDrag menu = watchHint(h, 12);
    ASSERT_TRUE(isTap(menu));
    EXPECT_TRUE(boxOnScreen(h, "menu_button").containsPoint(menu.points.front()));
    replay(h, menu);
    h.advance(3);
    EXPECT_EQ(spaScreen(h), nullptr) << "the menu button leads back to the hub";
}

// A towel lifted with the drops gone turns no page: the next tool lies off the screen, and the hand
// shows the arrows that bring it (the back tab at the left edge, then next twice), one idle spell each.
TEST_F(SpaHintTest, AToolOffTheScreenIsFetchedWithThePanelArrows) {
    for (int s = 1; s <= 2; ++s) replay(h, watchHint(h, 12)), h.advance(1.6);
    ASSERT_EQ(step(), 3);
    HintDrag towel = watchHint(h, 12);
    ASSERT_FALSE(towel.points.empty());
    // Over the drops only, then the finger rests until they have dried, and lifts.
    // The wipe ends on the last drop it dries; cut the drag there.
    const eng::Vec2 last = spaCentre(h, "water_drops_4");
    const auto onLast =
        std::min_element(towel.points.begin(), towel.points.end(), [&](eng::Vec2 a, eng::Vec2 b) {
            return std::hypot(a.x - last.x, a.y - last.y) < std::hypot(b.x - last.x, b.y - last.y);
        });
    towel.points.erase(onLast + 1, towel.points.end());
    replay(h, HintDrag{{towel.points.begin(), towel.points.end() - 1}});
    h.down(towel.points.back().x, towel.points.back().y);
    h.advance(0.8);
    h.up(towel.points.back().x, towel.points.back().y);
    ASSERT_EQ(step(), 4);
    ASSERT_FALSE(onScreen(spaCentre(h, "panel_tool_4"))) << "the page did not turn";
    const std::vector<std::string> arrows = {"back_button", "next_button", "next_button"};
    for (const std::string& arrow : arrows) {
        const HintDrag tap = watchHint(h, 12);
        ASSERT_TRUE(isTap(tap));
        EXPECT_TRUE(boxOnScreen(h, arrow).containsPoint(tap.points.front())) << arrow;
        replay(h, tap);
        h.advance(1.6);
    }
    const HintDrag cream = watchHint(h, 12);
    ASSERT_FALSE(cream.points.empty());
    EXPECT_TRUE(boxOnScreen(h, "panel_tool_4").containsPoint(cream.points.front()));
    replay(h, cream);
    EXPECT_EQ(step(), 5);
}

TEST_F(SpaHintTest, ItWaitsForAnIdleSpellAndATouchHidesItAtOnce) {
    h.advance(3.5);
    EXPECT_FALSE(hand(h)->isVisible()) << "3.5 s is not yet an idle spell";
    h.advance(1);
    ASSERT_TRUE(hand(h)->isVisible());
    // The touch goes through: the hand hides in the frame the finger comes down, and the game's own
    // touch-up line is written as ever.
    h.down(384, 900);
    EXPECT_FALSE(hand(h)->isVisible());
    h.clearTrace();
    h.up(384, 900);
    EXPECT_TRUE(h.logged("x= 384.000000  y = 900.000000"));
    h.advance(3.5);
    EXPECT_FALSE(hand(h)->isVisible()) << "a new idle spell starts when the finger lifts";
    h.advance(1);
    EXPECT_TRUE(hand(h)->isVisible());
}

TEST_F(SpaHintTest, TheToolUnderTheHandStillComesToTheFinger) {
    const HintDrag drag = watchHint(h, 12);
    ASSERT_FALSE(drag.points.empty());
    h.advance(1);  // the hand shows again, next loop
    const eng::Vec2 at = drag.points.front();
    h.down(at.x, at.y);
    EXPECT_EQ(spaScreen(h)->toolUsing(), 1) << "the cream is picked up through the hand";
    h.up(at.x, at.y);
}

TEST_F(SpaHintTest, NotWhileTouchingNorOverTheOpenSettingsPanel) {
    h.down(384, 900);
    h.advance(8);
    EXPECT_FALSE(hand(h)->isVisible()) << "a finger held down";
    h.up(384, 900);
    tapOn(h, "settings_button");
    ASSERT_TRUE(game_state.g_spa_setting_panel->isOpen());
    // Folded out, the panel lies along the top; the hand still shows the cream, never over the panel.
    const std::vector<std::string> buttons = {"settings_button", "menu_button", "sound_button",
                                              "share_button", "more_button"};
    bool shown = false;
    for (int f = 0; f < 60 * 12; ++f) {
        h.frames(1);
        if (!hand(h)->isVisible()) continue;
        shown = true;
        for (const std::string& button : buttons)
            ASSERT_FALSE(boxOnScreen(h, "hint_hand").intersectsRect(boxOnScreen(h, button))) << button;
    }
    EXPECT_TRUE(shown);
}

// Items at the top of the screen lie under the folded-out panel: no hand then.
TEST(HintOverPanel, AStrokeUnderTheOpenPanelIsNotShown) {
    resetGameState();
    Harness h;
    h.run(spa_screen_playarea::createScene());
    h.frames(1);
    const eng::Vec2 menu = boxOnScreen(h, "menu_button").origin;
    const hint::Plan underMenu{{hint::Stroke{{menu + eng::Vec2{50, 50}}}}};
    const hint::Plan onTheFace{{hint::Stroke{{{384, 600}}}}};
    EXPECT_FALSE(hint::overOpenPanel(*spaScreen(h), underMenu)) << "the panel is shut";
    tapOn(h, "settings_button");
    h.frames(10);
    EXPECT_TRUE(hint::overOpenPanel(*spaScreen(h), onTheFace)) << "the panel is still folding out";
    h.advance(2);
    EXPECT_TRUE(hint::overOpenPanel(*spaScreen(h), underMenu));
    EXPECT_FALSE(hint::overOpenPanel(*spaScreen(h), onTheFace));
}

}  // namespace
}  // namespace test

namespace test {
namespace {

// Makeup and dress-up: with nothing put on for a while the hand taps a category button; once the
// panel shows, a thumbnail; doing what it showed puts an item on.
template <class Screen>
void itemHints(const std::vector<std::string>& buttons) {
    resetGameState();
    Harness h;
    h.run(Screen::createScene());
    h.frames(1);
    const HintDrag category = watchHint(h, 12);
    ASSERT_TRUE(isTap(category));
    EXPECT_TRUE(std::any_of(buttons.begin(), buttons.end(), [&](const std::string& button) {
        return boxOnScreen(h, button).containsPoint(category.points.front());
    }));
    replay(h, category);
    const HintDrag item = watchHint(h, 12);
    ASSERT_TRUE(isTap(item));
    EXPECT_NEAR(item.points.front().x, 715, 1) << "a thumbnail in the panel's column";
    h.clearTrace();
    replay(h, item);
    EXPECT_TRUE(h.logged("case1") || h.logged("case2") || h.logged("case3")) << "an item went on, celebrated";
    const auto played = h.effectsPlayed();
    EXPECT_NE(std::find(played.begin(), played.end(), "texture_change.mp3"), played.end());
}

TEST(ItemHints, MakeupShowsACategoryThenAnItem) {
    itemHints<Makeup_screen_playarea>({"lens_button", "eyelash_button", "eye_shadow_button"});
}

TEST(ItemHints, DressUpShowsACategoryThenAnItem) {
    itemHints<Dressup_playarea>({"hair_button", "dress_button", "earring_button", "necklace_button",
                                 "bracelet_button", "shoe_button"});
}

}  // namespace
}  // namespace test
