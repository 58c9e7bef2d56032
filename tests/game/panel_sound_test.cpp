// The sound switch is shared by every panel of a run and forgotten by the next run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/menu.h"
#include "game/app/game_state.h"
#include "tests/game/game_run.h"
#include "tests/game/menu_player.h"

namespace {

// A missing button yields "(none)", which matches neither image, so the caller's comparison fails
// cleanly.
std::string soundImage(test::Harness& h) {
    const auto* button = test::findAs<eng::ImageButton>(h, "sound_button");
    return button ? button->normalImage() : "(none)";
}

// From launch through the loading screen to the main menu, its panel opened and settled.
void reachMainMenu(test::GameRun& run) {
    run->advance(10.1);
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_EQ(test::runningScreen(run.harness()), "HelloWorld");
    // The menu's panel opens by itself and ignores presses for a second, so a shorter wait could
    // lose the first tap on the sound button.
    run->advance(1.4);
}

TEST(PanelSound, OffInOnePanelIsOffInTheNextAndOnAgainAfterARestart) {
    test::GameRun run;
    reachMainMenu(run);
    ASSERT_EQ(soundImage(run.harness()), "Sound-On.png");

    // Cleared so that the pause count below covers this press alone.
    run->audio().clear();
    test::tapOn(run.harness(), "sound_button");
    EXPECT_FALSE(game_state.is_music_on);
    EXPECT_EQ(soundImage(run.harness()), "Sound-Off.png");
    EXPECT_EQ(run->audio().effectsVolume(), 0.0f);
    EXPECT_EQ(run->audio().backgroundMusicVolume(), 0.0f);
    EXPECT_EQ(test::count(run->audio().calls(), "pauseBackgroundMusic"), 0) << "the music only goes quiet";

    // Main menu → hub → spa: the spa's panel is built silent.
    test::tapOn(run.harness(), "play_button");
    // The move into the hub lasts 1.0 s; 1.1 s sees it finished before the next tap.
    run->advance(1.1);
    // From here the log holds only what entering the spa causes, which makes the exact counts
    // below meaningful: each volume set to 0 once, and no resume.
    run->audio().clear();
    test::tapOn(run.harness(), "spa_button");
    run->advance(2.2);
    ASSERT_EQ(test::runningScreen(run.harness()), "spa_screen_playarea");
    EXPECT_EQ(soundImage(run.harness()), "Sound-Off.png");
    const std::vector<std::string>& calls = run->audio().calls();
    EXPECT_EQ(test::count(calls, "setEffectsVolume 0"), 1);
    EXPECT_EQ(test::count(calls, "setBackgroundMusicVolume 0"), 1);
    EXPECT_EQ(test::count(calls, "resumeBackgroundMusic"), 0);

    run.restart();
    reachMainMenu(run);
    // The flag was false before the restart and nothing in this test sets it back, so true here
    // comes from the new run's start.
    EXPECT_TRUE(game_state.is_music_on);
    EXPECT_EQ(soundImage(run.harness()), "Sound-On.png");
    EXPECT_EQ(run->audio().effectsVolume(), 1.0f);
    EXPECT_FLOAT_EQ(run->audio().backgroundMusicVolume(), 0.35f);
}

TEST(PanelSound, SwitchingBackOnRestoresTheVolumesWithAnExtraTap) {
    test::GameRun run;
    reachMainMenu(run);
    test::tapOn(run.harness(), "sound_button");
    // Longer than the one-second lock that follows a press; without the wait the second tap would
    // be ignored and the sound would stay off.
    run->advance(1.1);
    run->audio().clear();
    test::tapOn(run.harness(), "sound_button");

    EXPECT_TRUE(game_state.is_music_on);
    EXPECT_EQ(soundImage(run.harness()), "Sound-On.png");
    EXPECT_EQ(run->audio().effectsVolume(), 1.0f);
    EXPECT_FLOAT_EQ(run->audio().backgroundMusicVolume(), 0.35f);
    // The log was cleared after the first press, so both tap sounds belong to the press that
    // switches the sound on.
    EXPECT_EQ(test::count(run->audio().effectsPlayed(), "tap_sound.mp3"), 2);
}

}  // namespace
