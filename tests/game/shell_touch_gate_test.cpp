/*
 * Checks that a closed touch gate swallows touches and the back key, and that it opens again. A
 * small test screen closes the gate on a tap and schedules the reopening, and its log lines show
 * which input got through. One test waits for that reopening; the other replaces the screen first,
 * so the incoming screen has to open the gate.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "game/app/screen.h"
#include "game/screens/loading_screen.h"
#include "tests/support/harness.h"

namespace {

// A screen like the menus' video-advert buttons: a tap closes the touch gate for 0.8 s.
class GateScreen : public Screen {
  public:
    static std::unique_ptr<GateScreen> create() { return eng::make<GateScreen>(); }
    bool init() override {
        if (!Screen::init()) return false;
        storeCanvas();
        registerTouchListener();
        setKeypadEnabled(true);
        return true;
    }

  protected:
    bool onTouchBegan(const eng::Touch& touch) override {
        eng::log("gate closed at %.0f", static_cast<double>(touch.location.x));
        closeTouchGate();
        reopenTouchGateAfter(0.8f);
        return true;
    }
    void onBackKey() override { eng::log("back action"); }
};

TEST(TouchGate, TouchesAndTheBackKeyDoNothingWhileClosedAndWorkAfterTheDelay) {
    test::Harness h;
    h.run(Screen::sceneWith<GateScreen>());
    h.down(100, 100);
    ASSERT_TRUE(h.logged("gate closed at 100"));
    EXPECT_FALSE(h.stage().dispatcher().isEnabled());

    // Drops the line logged by the closing tap, so that an empty log below proves the later input
    // was ignored.
    h.clearTrace();
    h.up(100, 100);
    h.tap(200, 200);
    h.pressBack();
    h.advance(0.5);
    EXPECT_TRUE(h.logLines().empty());

    // Together with the 0.5 s above this makes 0.85 s, just past the 0.8 s delay.
    h.advance(0.35);
    EXPECT_TRUE(h.stage().dispatcher().isEnabled());
    h.pressBack();
    h.down(300, 300);
    // The first line comes from outside GateScreen, before its onBackKey runs, so both the text
    // and the order matter.
    EXPECT_EQ(h.logLines(),
              (std::vector<std::string>{"You pressed back button", "back action", "gate closed at 300"}));
}

TEST(TouchGate, AScreenEnteredWhileTheGateIsClosedOpensItItself) {
    test::Harness h;
    h.run(Screen::sceneWith<GateScreen>());
    h.down(100, 100);
    ASSERT_FALSE(h.stage().dispatcher().isEnabled());

    // The pending reopening dies with the old screen; the loading screen switches input on at creation.
    h.stage().replaceScene(Loading_Screen::createScene());
    h.frames(1);
    EXPECT_TRUE(h.stage().dispatcher().isEnabled());
    h.clearTrace();
    // The loading screen answers the back key by asking the host for a dialog, which shows that
    // keys as well as touches work again.
    h.pressBack();
    EXPECT_EQ(h.hostCalls(), std::vector<std::string>{"extiDialog ()V"});
}

}  // namespace
