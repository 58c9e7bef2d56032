#include <gtest/gtest.h>

#include <string>

#include "engine/core/scene.h"
#include "tests/game/game_run.h"
#include "tests/game/menu_player.h"

namespace {

// An older host without the exit dialog: the back key still logs, the call is skipped, the class
// reference balance stays even and the screen carries on.
TEST(BridgeInTheGame, AHostWithoutTheExitDialogLeavesTheLoadingScreenRunning) {
    test::GameRun run;
    run->host().setMissing("extiDialog");
    eng::Scene* scene = run->scene();

    run->pressBack();
    run->pressBack();
    EXPECT_TRUE(run->hostCalls().empty());
    EXPECT_EQ(run->countLogged("You pressed back button"), 2);
    EXPECT_EQ(run->host().openClassRefs(), 0);
    EXPECT_EQ(run->scene(), scene);

    run->advance(10);
    EXPECT_EQ(test::runningScreen(run.harness()), "HelloWorld");
    EXPECT_EQ(run->host().openClassRefs(), 0);
}

}  // namespace
