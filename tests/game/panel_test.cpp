// The two settings panels: fold-out, the one-second lock after every press, and their buttons.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/menu.h"
#include "engine/core/scene.h"
#include "game/activities/common/setting_playarea.h"
#include "game/activities/spa/spa_screen_playarea.h"
#include "game/app/game_state.h"
#include "game/screens/hello_world.h"
#include "tests/game/menu_player.h"

namespace {

using SceneFactory = std::function<std::unique_ptr<eng::Scene>()>;

eng::Vec2 menuAt(test::Harness& h, const std::string& role) {
    eng::Node* menu = h.find(role + "_menu");
    return menu ? menu->position() : eng::Vec2{-1, -1};
}

void expectNear(eng::Vec2 actual, eng::Vec2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
}

// The main menu opens its panel as it is built; an activity's panel waits for a tap.
struct PanelCase {
    const char* screen;
    SceneFactory scene;
    bool opensItself;
    const char* secondRole;
    eng::Vec2 stack;
    eng::Vec2 stepDirection;
};

const PanelCase kPanels[] = {
    {"main menu", [] { return HelloWorld::createScene(); }, true, "rate", {700, 200}, {0, 1}},
    {"activity", [] { return spa_screen_playarea::createScene(); }, false, "menu", {60, 960}, {1, 0}},
};

// Its screen's first frame, and the tap that opens an activity's panel.
void startPanel(test::Harness& h, const PanelCase& panel) {
    resetGameState();
    h.run(panel.scene());
    h.frames(1);
    if (!panel.opensItself) test::tapOn(h, "settings_button");
}

// Opened and settled, the panel's buttons are free again.
void openPanel(test::Harness& h, const PanelCase& panel) {
    startPanel(h, panel);
    h.advance(1.4);
}

// Its five buttons from the settings button on, 120 apart.
void expectFoldedOut(test::Harness& h, const PanelCase& panel) {
    const std::string roles[] = {"settings", panel.secondRole, "sound", "share", "more"};
    for (int i = 0; i < 5; ++i) {
        expectNear(menuAt(h, roles[i]), panel.stack + panel.stepDirection * (120.0f * i),
                   panel.screen + (" open " + roles[i]));
    }
}

// All five buttons on the settings button's point.
void expectFoldedIn(test::Harness& h, const PanelCase& panel, const char* when) {
    for (const char* role : {"settings", panel.secondRole, "sound", "share", "more"})
        expectNear(menuAt(h, role), panel.stack, std::string(panel.screen) + " " + when + " " + role);
}

TEST(Panel, FoldsOutOneButtonAfterAnotherAndBackAgain) {
    for (const PanelCase& panel : kPanels) {
        test::Harness h;
        resetGameState();
        h.run(panel.scene());
        expectFoldedIn(h, panel, "closed");
        h.frames(1);

        if (!panel.opensItself) test::tapOn(h, "settings_button");
        EXPECT_EQ(test::count(h.effectsPlayed(), "tap_sound.mp3"), 1) << panel.screen;
        h.advance(1.4);
        expectFoldedOut(h, panel);

        test::tapOn(h, "settings_button");
        h.advance(1.4);
        expectFoldedIn(h, panel, "shut");
    }
}

// Pressed again as soon as the lock allows, every 1.0 to 1.3 s, the panel closes while its buttons
// still overshoot; forty presses later it opens and closes onto exactly the same points, and a closed
// panel leaves nothing to tap where the more-games button was.
TEST(Panel, PressedEverySecondOrSoItStillOpensAndClosesOntoItsPoints) {
    const double pauses[] = {1.0, 1.1, 1.2, 1.3};
    for (const PanelCase& panel : kPanels) {
        test::Harness h;
        startPanel(h, panel);
        for (int press = 0; press < 40; ++press) {
            h.advance(pauses[press % 4]);
            test::tapOn(h, "settings_button");
        }
        EXPECT_EQ(test::count(h.effectsPlayed(), "tap_sound.mp3"), 41)
            << panel.screen << ": the opening and every press";
        h.advance(2.0);
        expectFoldedOut(h, panel);
        const eng::Vec2 moreOpen = test::centreOf(*h.find("more_button"));

        test::tapOn(h, "settings_button");
        h.advance(2.0);
        expectFoldedIn(h, panel, "shut");
        test::forget(h);
        h.tap(moreOpen.x, moreOpen.y);
        EXPECT_EQ(test::count(h.hostCalls(), "moreGames ()V"), 0) << panel.screen;
    }
}

TEST(Panel, ActivityPanelTurnsItsSettingsButtonHalfATurn) {
    test::Harness h;
    openPanel(h, kPanels[1]);
    EXPECT_NEAR(h.find("settings_button")->rotation(), 180.0f, 0.01f);
    test::tapOn(h, "settings_button");
    h.advance(1.1);
    EXPECT_NEAR(h.find("settings_button")->rotation(), 0.0f, 0.01f);
}

TEST(Panel, ASecondPressWithinASecondIsIgnored) {
    for (const PanelCase& panel : kPanels) {
        test::Harness h;
        startPanel(h, panel);
        h.advance(0.5);
        test::tapOn(h, "settings_button");
        h.advance(1.0);
        EXPECT_EQ(test::count(h.effectsPlayed(), "tap_sound.mp3"), 1) << panel.screen;
        expectNear(menuAt(h, "more"), panel.stack + panel.stepDirection * 480.0f, panel.screen);

        // Once the second is over the next press counts again.
        test::tapOn(h, "settings_button");
        EXPECT_EQ(test::count(h.effectsPlayed(), "tap_sound.mp3"), 2) << panel.screen;
    }
}

TEST(Panel, ShareAndMoreGamesGoToTheHost) {
    struct Press {
        int panel;
        const char* button;
        const char* hostCall;
        const char* logLine;
        int tapSounds;
    };
    const Press presses[] = {
        {0, "share_button", "shareApp ()V", nullptr, 2},
        {1, "share_button", "shareApp ()V", nullptr, 1},
        {0, "more_button", "moreGames ()V", "More_games", 1},
        {1, "more_button", "moreGames ()V", "More_games", 1},
        {0, "rate_button", "rateUs ()V", "RATE US", 1},
    };
    for (const Press& p : presses) {
        const PanelCase& panel = kPanels[p.panel];
        test::Harness h;
        openPanel(h, panel);
        test::forget(h);
        test::tapOn(h, p.button);
        const std::string what = std::string(panel.screen) + " " + p.button;
        EXPECT_EQ(h.hostCalls(), std::vector<std::string>{p.hostCall}) << what;
        if (p.logLine) {
            EXPECT_TRUE(h.logged(p.logLine)) << what;
        }
        EXPECT_EQ(test::count(h.effectsPlayed(), "tap_sound.mp3"), p.tapSounds) << what;
    }
}

TEST(Panel, RatingFromTheMainMenuLeavesDressUpLocked) {
    test::Harness h;
    openPanel(h, kPanels[0]);
    test::tapOn(h, "rate_button");
    EXPECT_EQ(h.store().getInteger("chack_lock_level"), 0);
    EXPECT_EQ(game_state.get_rateus_item, 1);
}

TEST(Panel, MenuButtonTurnsThePageBackToTheHub) {
    test::Harness h;
    openPanel(h, kPanels[1]);
    test::tapOn(h, "menu_button");
    h.advance(0.4);
    EXPECT_EQ(test::runningTransition(h), nullptr) << "the button's squeeze shows first";
    h.advance(0.2);
    eng::TransitionScene* turn = test::runningTransition(h);
    ASSERT_NE(turn, nullptr);
    EXPECT_EQ(turn->kind(), eng::TransitionScene::Kind::PageTurnBackward);
    EXPECT_FLOAT_EQ(turn->duration(), 2.0f);
    EXPECT_EQ(test::runningScreen(h), "level_screen");
}

TEST(Panel, TheSpaKeepsItsPanelAsTheSpaPanelWhileItRuns) {
    test::Harness h;
    resetGameState();
    h.run(spa_screen_playarea::createScene());
    h.frames(1);
    ASSERT_NE(game_state.g_spa_setting_panel, nullptr);
    EXPECT_EQ(game_state.g_spa_setting_panel, h.find("settings_panel"));
    EXPECT_EQ(game_state.g_spa_setting_panel->localZOrder(), 5);

    // Leaving the spa takes its panel along; the global must not point at it any more.
    h.pressBack();
    h.frames(1);
    ASSERT_EQ(test::runningScreen(h), "level_screen");
    EXPECT_EQ(game_state.g_spa_setting_panel, nullptr);
}

}  // namespace
