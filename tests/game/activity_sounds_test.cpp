// A tool's looping sound ends with the spa: leaving it while a loop plays stops that loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/stage/transitions.h"
#include "game/activities/spa/spa_screen_playarea.h"
#include "game/screens/level_screen.h"
#include "tests/game/menu_player.h"
#include "tests/game/spa_player.h"

namespace {

using Lines = std::vector<std::string>;

// Takes the step's tool and rubs it over its first target (or about the face) until its loop plays.
void rubUntilTheLoopPlays(test::Harness& h, int step, const std::string& loop) {
    const test::SpaPlan plan = test::spaPlan(step);
    const eng::Vec2 over = plan.targets.empty() ? eng::Vec2{384, 650}
                                                : test::spaCentre(h, plan.targets.front()) - plan.workingEnd;
    eng::Vec2 finger = test::takeTool(h, step, over);
    for (int i = 0; i < 10 && h.audio().loopsPlaying().empty(); ++i) {
        finger.x += (i % 2) ? 3.0f : -3.0f;
        h.move(finger.x, finger.y);
    }
    ASSERT_EQ(h.audio().loopsPlaying(), Lines{loop}) << "step " << step;
}

struct Loop {
    int step;
    const char* file;
};
constexpr Loop kLoops[] = {
    {1, "Cream_playing.mp3"}, {2, "shower.mp3"}, {3, "towel_playing.mp3"}, {14, "steam_playing.mp3"}};

TEST(SpaSounds, TheBackKeyWhileAToolsLoopPlaysEndsTheLoop) {
    for (const Loop& loop : kLoops) {
        SCOPED_TRACE(loop.file);
        test::Harness h;
        test::openSpaAt(h, loop.step);
        rubUntilTheLoopPlays(h, loop.step, loop.file);
        h.pressBack();
        h.advance(2);
        EXPECT_EQ(test::runningScreen(h), "level_screen");
        EXPECT_EQ(h.audio().loopsPlaying(), Lines{});
    }
}

TEST(SpaSounds, APageTurnAwayEndsTheLoopAndLeavesTheNextScreensSounds) {
    test::Harness h;
    test::openSpaAt(h, 1);
    rubUntilTheLoopPlays(h, 1, "Cream_playing.mp3");
    h.stage().audio().playEffect("shower.mp3", true);  // started by the screen to come
    h.stage().replaceScene(eng::pageTurnBackward(2.0f, level_screen::createScene()));
    h.frames(1);
    EXPECT_EQ(h.audio().loopsPlaying(), Lines{"shower.mp3"});
    h.up(384, 650);
    h.advance(2.5);
    EXPECT_EQ(test::runningScreen(h), "level_screen");
}

}  // namespace
