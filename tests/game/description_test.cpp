// The description page: its nine lines, the advert it asks for, and the two ways back.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/label.h"
#include "game/app/game_state.h"
#include "game/screens/description_screen.h"
#include "tests/game/menu_player.h"

namespace {

// Shows the page afresh for each test and runs one frame. The harness member is built before the
// constructor body, so it already exists when the game state is reset, and the reset comes before
// the scene is created.
class Description : public ::testing::Test {
  protected:
    Description() {
        resetGameState();
        h.run(Description_screen::createScene());
        h.frames(1);
    }
    test::Harness h;
};

// Comparing the whole list of host calls means that a second advert request, or any other call,
// fails too.
TEST_F(Description, EveryBuildAsksForAFullScreenAdvert) {
    EXPECT_EQ(h.hostCalls(), std::vector<std::string>{"AppLovin_FullAd ()V"});
    EXPECT_TRUE(h.logged("AppLovin_FullAd CALLED"));
}

TEST_F(Description, ShowsNineBlackLinesTopToBottom) {
    const char* first = "Welcome to this frozen kingdom";
    const char* last = "This app is totally free download and play";
    // Y grows upwards: each line must sit strictly below the one before it, and the first below
    // 1024.
    float above = 1024;
    for (int line = 1; line <= 9; ++line) {
        // The lookup must succeed before the checks below read through the pointer, so a missing
        // line ends the test here.
        const auto* label = test::findAs<eng::Label>(h, "text_line_" + std::to_string(line));
        ASSERT_NE(label, nullptr) << line;
        EXPECT_EQ(label->textColor(), (eng::Color3B{0, 0, 0})) << line;
        EXPECT_EQ(label->fontFile(), "fonts/Marker Felt.ttf") << line;
        EXPECT_FLOAT_EQ(label->fontSize(), line == 7 ? 44.0f : 45.0f) << line;
        EXPECT_LT(label->position().y, above) << line;
        above = label->position().y;
        if (line == 1) {
            EXPECT_EQ(label->string(), first);
        }
        if (line == 9) {
            EXPECT_EQ(label->string(), last);
        }
    }
}

TEST_F(Description, ATouchOnTheTextDoesNothing) {
    test::forget(h);
    test::tapOn(h, "text_line_5");
    h.frames(1);
    EXPECT_TRUE(h.effectsPlayed().empty());
    EXPECT_EQ(test::runningScreen(h), "Description_screen");
}

// Each way back needs its own harness and a reset state, so the loop repeats the fixture's set-up
// instead of using it.
TEST(DescriptionWayBack, HomeAndBackLeadToTheMainMenuOnlyHomeWithASound) {
    struct Case {
        const char* way;
        std::function<void(test::Harness&)> act;
        int sounds;
    };
    const Case cases[] = {
        {"home button", [](test::Harness& h) { test::tapOn(h, "home_button"); }, 1},
        {"back key", [](test::Harness& h) { h.pressBack(); }, 0},
    };
    for (const Case& c : cases) {
        resetGameState();
        test::Harness h;
        h.run(Description_screen::createScene());
        h.frames(1);
        c.act(h);
        h.frames(1);
        EXPECT_EQ(test::count(h.effectsPlayed(), "play_btn.mp3"), c.sounds) << c.way;
        // One frame after the act the menu is already the running screen with no transition around
        // it, so both ways are a direct cut.
        EXPECT_EQ(test::runningTransition(h), nullptr) << c.way;
        EXPECT_EQ(test::runningScreen(h), "HelloWorld") << c.way;
    }
}

}  // namespace
