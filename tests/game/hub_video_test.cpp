// The video-advert buttons of the main menu and the hub block every input for 0.8 s.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/scene.h"
#include "game/app/game_state.h"
#include "game/screens/hello_world.h"
#include "game/screens/level_screen.h"
#include "tests/game/menu_player.h"

namespace {

// The scene is held as a function, not as a built scene, so that each case creates its own after
// the game state is reset.
struct VideoCase {
    const char* screen;
    std::function<std::unique_ptr<eng::Scene>()> scene;
    const char* probe;  // a button that shows whether touches get through
    const char* probeSound;
};

TEST(VideoAdvert, ItsButtonBlocksInputForEightTenthsOfASecond) {
    const VideoCase cases[] = {
        {"main menu", [] { return HelloWorld::createScene(); }, "language_button", "click.mp3"},
        {"hub", [] { return level_screen::createScene(); }, "home_button", "click.mp3"},
    };
    for (const VideoCase& c : cases) {
        resetGameState();
        test::Harness h;
        h.run(c.scene());
        h.advance(1.1);
        test::forget(h);

        test::tapOn(h, "video_button");
        EXPECT_EQ(h.hostCalls(), std::vector<std::string>{"displayVideoAds ()V"}) << c.screen;
        EXPECT_TRUE(h.logged("showVideo")) << c.screen;
        // The video button makes the same click as the probe, so the counts below start from 1:
        // still 1 means the probe was blocked, 2 means it got through.
        EXPECT_EQ(test::count(h.effectsPlayed(), "click.mp3"), 1) << c.screen;

        // 0.6 s after the tap lies inside the 0.8 s block, so neither the probe nor the back key
        // may act.
        h.advance(0.6);
        test::tapOn(h, c.probe);
        h.pressBack();
        EXPECT_EQ(test::count(h.effectsPlayed(), c.probeSound), 1) << c.screen << ": input still blocked";
        EXPECT_FALSE(h.logged("You pressed back button")) << c.screen;

        // 0.6 and 0.3 make 0.9 s, just past the block.
        h.advance(0.3);
        test::tapOn(h, c.probe);
        EXPECT_EQ(test::count(h.effectsPlayed(), c.probeSound), 2) << c.screen << ": input back";
    }
}

}  // namespace
