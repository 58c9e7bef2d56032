// A screen hears the lift of a finger only when it heard the finger go down: a finger put down while
// the touch gate is closed does nothing when it lifts after the gate has opened again.
#include <gtest/gtest.h>

#include <string>

#include "tests/game/makeup_player.h"
#include "tests/game/spa_player.h"

namespace {

using MakeupClaims = test::MakeupVisit;

TEST_F(MakeupClaims, AFingerPutDownWhileTheGateIsClosedLiftsUnheard) {
    h.advance(0.2);
    h.tap(150, 190);  // a category button: the gate closes for 0.7 s
    ASSERT_FALSE(h.stage().dispatcher().isEnabled());
    h.advance(0.3);
    h.down(300, 700);
    h.advance(0.6);
    ASSERT_TRUE(h.stage().dispatcher().isEnabled());
    h.clearTrace();
    h.up(300, 700);
    EXPECT_EQ(h.countLogged("x= 300.000000  y = 700.000000"), 0);

    // The next whole touch is heard as always.
    h.tap(300, 700);
    EXPECT_EQ(h.countLogged("x= 300.000000  y = 700.000000"), 1);
}

TEST(SpaClaims, AFingerPutDownDuringTheRestAfterAStepLiftsUnheard) {
    test::Harness h;
    test::openSpaAt(h, 1);
    ASSERT_TRUE(test::bringToolOnScreen(h, 1));
    eng::Vec2 finger = test::spaCentre(h, "panel_tool_1");
    ASSERT_TRUE(test::touchTool(h, 1));
    ASSERT_TRUE(test::moveTo(h, 1, finger, test::spaCentre(h, "face_mask")) ||
                test::wiggle(h, 1, finger, 5.0));
    // The cream is on: the treatment rests for a second with the gate closed.
    ASSERT_FALSE(h.stage().dispatcher().isEnabled());
    h.up(finger.x, finger.y);
    h.down(384, 300);
    h.advance(1.2);
    ASSERT_TRUE(h.stage().dispatcher().isEnabled());
    h.clearTrace();
    h.audio().clear();
    h.up(384, 300);
    EXPECT_EQ(h.logLines(), std::vector<std::string>{});
    EXPECT_EQ(h.audio().calls(), std::vector<std::string>{});
}

}  // namespace
