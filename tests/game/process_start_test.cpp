// The globals as a new process has them, before anything of the game or of a test has run.
#include <gtest/gtest.h>

#include "game/app/game_state.h"
#include "game/bridge/admob_helper.h"

namespace {

struct Globals {
    int rateusItem;
    bool musicOn;
    int fullScreenAd;
    int languageId;
    const Setting_Playarea* spaPanel;
    bool adShowing;
};

Globals readGlobals() {
    return {game_state.get_rateus_item, game_state.is_music_on,         game_state.FullScreen_ad,
            game_state.LanguageID,      game_state.g_spa_setting_panel, AdmobHelper::isAdShowing};
}

// Read while the test program starts, before main: what every launch of the game begins with.
const Globals atProcessStart = readGlobals();

void expectStartValues(const Globals& g) {
    EXPECT_EQ(g.rateusItem, 1) << "dress-up locked";
    EXPECT_TRUE(g.musicOn) << "sound on";
    EXPECT_EQ(g.fullScreenAd, 0);
    EXPECT_EQ(g.languageId, 0);
    EXPECT_EQ(g.spaPanel, nullptr);
    EXPECT_TRUE(g.adShowing);
}

TEST(ProcessStart, TheGlobalsStartLockedWithSoundOnAndNothingCounted) {
    SCOPED_TRACE("at process start");
    expectStartValues(atProcessStart);
}

// Tests and restarts reset the globals; the reset must give a new process's values, not others.
TEST(ProcessStart, AResetGivesTheSameValuesAsANewProcess) {
    game_state.get_rateus_item = 2;
    game_state.is_music_on = false;
    game_state.FullScreen_ad = 7;
    game_state.LanguageID = 9;
    AdmobHelper::isAdShowing = false;
    resetGameState();
    SCOPED_TRACE("after a reset");
    expectStartValues(readGlobals());
}

}  // namespace
