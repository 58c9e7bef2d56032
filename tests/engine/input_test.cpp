/*
 * Checks how touches and key releases travel from the stage to listeners, menus and layers. A test
 * adds nodes that write to the fixture's events list, feeds input through the harness or the
 * stage, and compares the list with the expected lines. Input put straight into the stage is only
 * queued and needs a frame to be delivered. The cases cover the dispatcher's on/off switch,
 * claiming and swallowing, nodes removed during a touch, and the mapping from view pixels to
 * canvas units.
 */
#include <gtest/gtest.h>

#include "tests/engine/engine_fixture.h"

namespace {

using Input = test::EngineTest;
using Lines = std::vector<std::string>;

TEST_F(Input, TouchesWhileTheDispatcherIsOffAreLostAndInputWorksAgainAfter) {
    addTouchLayer(*scene, "screen");
    h.stage().dispatcher().setEnabled(false);
    h.tap(100, 100);
    h.pressBack();
    h.stage().dispatcher().setEnabled(true);
    h.frames(5);
    EXPECT_EQ(events, Lines{});

    // Queued before the switch went off: lost as well.
    h.stage().touchInCanvas(eng::TouchPhase::Down, {1, 1});
    h.stage().dispatcher().setEnabled(false);
    // This frame takes up the queue while the switch is off, which is what loses the touch;
    // switching on first would let it through.
    h.frames(1);
    h.stage().dispatcher().setEnabled(true);
    h.tap(200, 300);
    EXPECT_EQ(events, (Lines{"screen down 200 300", "screen up 200 300"}));
}

// A taken down gives the listener a claim on the rest of that touch. Each case starts with a claim
// left open by a lost up, then checks that the claim does not leak into the next touch: where the
// second down is lost, its move and up must stay unheard even with the switch on again. An up that
// is lost ends the touch too, so the later move and up at x 320 write nothing.
TEST_F(Input, AListenerGetsTheUpOfATouchOnlyWhenItTookItsDown) {
    addTouchLayer(*scene, "screen");
    struct Case {
        const char* name;
        bool offAtDown, offAtUp;
    } cases[] = {
        {"down while off", true, false},
        {"down and up while off", true, true},
        {"up while off", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An earlier touch whose down was taken and whose up the switch lost.
        h.down(10, 10);
        h.stage().dispatcher().setEnabled(false);
        h.up(10, 10);
        h.stage().dispatcher().setEnabled(!c.offAtDown);
        h.down(300, 700);
        h.stage().dispatcher().setEnabled(!c.offAtUp);
        h.move(310, 700);
        h.up(310, 700);
        h.stage().dispatcher().setEnabled(true);
        h.move(320, 700);
        h.up(320, 700);
        const Lines expected =
            c.offAtDown ? Lines{"screen down 10 10"} : Lines{"screen down 10 10", "screen down 300 700"};
        EXPECT_EQ(events, expected);
        // The same layer serves all the cases, so the lines have to be emptied between them.
        events.clear();
    }
    // Moves lost while the finger is down leave the claim alone: the up still comes.
    h.down(50, 50);
    h.stage().dispatcher().setEnabled(false);
    h.move(60, 50);
    h.stage().dispatcher().setEnabled(true);
    h.up(70, 50);
    EXPECT_EQ(events, (Lines{"screen down 50 50", "screen up 70 50"}));
}

TEST_F(Input, ListenersAreAskedTopmostFirstAndOnlySwallowingStopsTheOthers) {
    addTouchLayer(*scene, "bottom");
    addTouchLayer(*scene, "top", true, false, 5);
    addTouchLayer(*scene, "middle", false, false, 1);
    // Two steps from x 10 to 30 make moves at 20 and 30. The middle layer is asked about the down
    // but does not claim it, so it gets no move or up.
    h.drag({10, 10}, {30, 10}, 2);
    EXPECT_EQ(events, (Lines{"top down 10 10", "middle down 10 10", "bottom down 10 10", "top move 20 10",
                             "bottom move 20 10", "top move 30 10", "bottom move 30 10", "top up 30 10",
                             "bottom up 30 10"}));

    events.clear();
    addTouchLayer(*scene, "wall", true, true, 3);
    // The wall's z of 3 puts it below "top" and above the other two: the top layer is still asked
    // first, and the middle and bottom layers hear nothing.
    h.tap(5, 5);
    EXPECT_EQ(events, (Lines{"top down 5 5", "wall down 5 5", "top up 5 5", "wall up 5 5"}));
}

TEST_F(Input, OfTwoOverlappingButtonsOfEqualZTheLaterAddedIsHit) {
    addButton(*scene, "first", 400, 400, 2);
    addButton(*scene, "second", 420, 400, 2);
    addButton(*scene, "below", 410, 400, 1);
    // At x 410 all three buttons are under the finger, and the later of the two with z 2 wins. At
    // 370 the second button, which starts at 380, is out of reach, and the first beats the one
    // with the lower z.
    h.tap(410, 400);
    h.tap(370, 400);
    EXPECT_EQ(events, (Lines{"second fired", "first fired"}));
}

TEST_F(Input, AMenuSwallowsOnlyWhenItHitsAnEnabledVisibleButton) {
    struct Case {
        const char* name;
        std::function<void(eng::Menu&, eng::Node& button, eng::Node& holder)> setUp;
        float x, y;
        bool swallowed;
    } cases[] = {
        {"hit", [](eng::Menu&, eng::Node&, eng::Node&) {}, 400, 400, true},
        {"miss", [](eng::Menu&, eng::Node&, eng::Node&) {}, 460, 400, false},
        {"menu disabled", [](eng::Menu& m, eng::Node&, eng::Node&) { m.setEnabled(false); }, 400, 400, false},
        {"menu hidden", [](eng::Menu& m, eng::Node&, eng::Node&) { m.setVisible(false); }, 400, 400, false},
        {"holder hidden", [](eng::Menu&, eng::Node&, eng::Node& p) { p.setVisible(false); }, 400, 400, false},
        {"button disabled",
         [](eng::Menu&, eng::Node& b, eng::Node&) { static_cast<eng::ImageButton&>(b).setEnabled(false); },
         400, 400, false},
        {"button hidden", [](eng::Menu&, eng::Node& b, eng::Node&) { b.setVisible(false); }, 400, 400, false},
        {"transparent", [](eng::Menu& m, eng::Node&, eng::Node&) { m.setOpacity(0); }, 400, 400, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::Harness& stage = h;
        // The holder's z of 10 has the menu asked before the layer at z 0. Lines from that layer
        // therefore show that the menu let the touch pass.
        eng::Node* holder = scene->addChild(eng::Node::create(), 10);
        addTouchLayer(*scene, "below");
        eng::Menu* menu = addButton(*holder, "button", 400, 400);
        // The change is made after the menu is built and before the tap. The button covers x 360
        // to 440, so 460 is a miss; an opacity of 0 still counts as visible for a hit.
        c.setUp(*menu, *menu->findByName("button"), *holder);
        events.clear();
        stage.tap(c.x, c.y);
        const std::string at = std::to_string(int(c.x)) + " " + std::to_string(int(c.y));
        const Lines expected =
            c.swallowed ? Lines{"button fired"} : Lines{"below down " + at, "below up " + at};
        EXPECT_EQ(events, expected);
        scene->removeAllChildren();
        // Removed nodes live until the end of the frame, so one frame is run to clear them away
        // before the next case adds its own.
        stage.frames(1);
    }
}

// The down has to land on the button for the touch to belong to it, and the up has to land there
// as well. Leaving and coming back in between is allowed, while sliding on from outside never
// fires.
TEST_F(Input, AButtonFiresOnReleaseOnlyWhenTheFingerIsStillOnIt) {
    eng::Menu* menu = addButton(*scene, "play", 400, 400);
    auto* button = static_cast<eng::ImageButton*>(menu->findByName("play"));
    struct Case {
        const char* name;
        std::vector<std::pair<eng::TouchPhase, eng::Vec2>> touches;
        bool fired;
    } cases[] = {
        {"tap", {{eng::TouchPhase::Down, {400, 400}}, {eng::TouchPhase::Up, {400, 400}}}, true},
        {"slide off",
         {{eng::TouchPhase::Down, {400, 400}},
          {eng::TouchPhase::Move, {500, 400}},
          {eng::TouchPhase::Up, {500, 400}}},
         false},
        {"off and back",
         {{eng::TouchPhase::Down, {400, 400}},
          {eng::TouchPhase::Move, {500, 400}},
          {eng::TouchPhase::Move, {410, 410}},
          {eng::TouchPhase::Up, {410, 410}}},
         true},
        {"slide on",
         {{eng::TouchPhase::Down, {500, 400}},
          {eng::TouchPhase::Move, {400, 400}},
          {eng::TouchPhase::Up, {400, 400}}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        for (const auto& [phase, at] : c.touches) {
            h.stage().touchInCanvas(phase, at);
            // One frame per touch delivers it before the next is queued, so the selected state can
            // be read between them.
            h.frames(1);
            if (phase == eng::TouchPhase::Down) {
                // The cases put the down at x 400, on the button, or at 500, beyond its right edge
                // at 440.
                EXPECT_EQ(button->isSelected(), at.x == 400);
            }
        }
        EXPECT_FALSE(button->isSelected());
        EXPECT_EQ(events, c.fired ? Lines{"play fired"} : Lines());
    }
}

// A layer that writes the keys it gets.
class KeyLayer : public eng::Layer {
  public:
    // The list is held by reference, so it has to outlive the layer; the test passes the fixture's
    // events.
    KeyLayer(std::string name, Lines& out) : name_(std::move(name)), out_(out) {}
    void onKeyReleased(eng::KeyCode key) override {
        out_.push_back(name_ + " key " + std::to_string(static_cast<int>(key)));
    }

  private:
    std::string name_;
    Lines& out_;
};

// Later and deeper layers hear the key first: the panel inside the popup, the popup, then the
// screen. A layer with keys disabled, one already removed and one in a scene that is not running
// stay silent.
TEST_F(Input, KeyReleasesReachEveryRunningLayerWithKeysEnabled) {
    auto add = [&](eng::Node& parent, const std::string& name, bool keys) {
        auto* layer = parent.addChild(eng::make<KeyLayer>(name, events));
        layer->setKeypadEnabled(keys);
        return layer;
    };
    add(*scene, "screen", true);
    eng::Node* popup = add(*scene, "popup", true);
    add(*popup, "panel", true);
    add(*scene, "deaf", false);
    add(*scene, "gone", true)->removeFromParent();
    // The scene is held here through the key press, so its layer exists and has keys enabled but
    // is not running.
    auto offStage = eng::Scene::create();
    add(*offStage, "not running", true);

    h.pressBack();
    EXPECT_EQ(events, (Lines{"panel key 6", "popup key 6", "screen key 6"}));
}

TEST_F(Input, AListenerWhoseNodeIsRemovedMidTouchGetsNothingMore) {
    eng::Layer* layer = addTouchLayer(*scene, "doomed");
    addTouchLayer(*scene, "stays", true, false, -1);
    // Neither layer swallows, so both claim this touch; removing one must not take the moves and
    // the up from the other.
    h.down(10, 10);
    layer->removeFromParent();
    h.frames(2);  // destroyed by now
    h.move(20, 20);
    h.up(20, 20);
    EXPECT_EQ(events, (Lines{"doomed down 10 10", "stays down 10 10", "stays move 20 20", "stays up 20 20"}));

    // The same for a button removed while it is held down.
    events.clear();
    eng::Menu* menu = addButton(*scene, "held", 300, 300, 5);
    h.down(300, 300);
    menu->findByName("held")->removeFromParent();
    h.frames(1);
    h.up(300, 300);
    // The list is empty for two reasons: the removed button does not fire, and its menu swallowed
    // the down, so the layer below never claimed the touch.
    EXPECT_EQ(events, Lines{});
}

TEST_F(Input, NodesRemovedByAHandlerLiveUntilTheEndOfTheFrame) {
    eng::Sprite* sprite = addSprite(*scene, "box.png", {100, 100});
    sprite->setName("victim");
    bool stillThere = false;
    auto listener = std::make_unique<eng::TouchListener>();
    listener->onBegan = [&](const eng::Touch&) {
        sprite->removeFromParent();
        // Reading the sprite after its removal relies on the rule under test: it has stopped
        // running but is not destroyed until the frame ends.
        stillThere = sprite->file() == "box.png" && !sprite->isRunning();
        return false;
    };
    scene->addTouchListener(std::move(listener));
    h.tap(1, 1);
    EXPECT_TRUE(stillThere);
    EXPECT_EQ(h.find("victim"), nullptr);
}

TEST_F(Input, ViewPixelsMapOntoTheCanvasWithExactFit) {
    h.stage().setView(std::make_unique<eng::View>("test", eng::Size{384, 256}));
    addTouchLayer(*scene, "screen");
    h.stage().touchInView(eng::TouchPhase::Down, {96, 64});
    h.frames(1);
    // The canvas is 768 × 1024, so each axis has its own scale, 2 across and 4 down. View pixels
    // count from the top and canvas units from the bottom: x is 96 × 2 = 192 and y is 1024 - 64 ×
    // 4 = 768.
    EXPECT_EQ(events, Lines{"screen down 192 768"});
    EXPECT_EQ(h.stage().visibleSize(), (eng::Size{768, 1024}));
}

}  // namespace

// A letterboxed view keeps the canvas at 3:4, as large as fits and centred on whole pixels; touches
// follow it, and a touch on a bar lands outside the canvas.
TEST_F(Input, ALetterboxedViewCentresTheCanvasAndTouchesFollowIt) {
    struct Case {
        eng::Size frame;
        eng::Rect shown;
        eng::Vec2 touch;  // window pixels of canvas (384, 200), the play button
    };
    // On the wide monitor the height sets the size: 1080 × 3 / 4 = 810 wide, with (1920 - 810) / 2
    // = 555 pixels of bar on the left. The scale is 1080 / 1024, so the touch is at x 555 + 405 =
    // 960 and y 1080 - 210.9375 = 869.0625. An odd pixel of bar goes to the right or below: 281
    // spare columns give an origin of 140.
    const Case cases[] = {
        {{1920, 1080}, {555, 0, 810, 1080}, {960, 869.0625f}},        // a wide monitor, full screen
        {{1200, 600}, {375, 0, 450, 600}, {600, 482.8125f}},          // a wide window
        {{600, 1000}, {0, 100, 600, 800}, {300, 743.75f}},            // a tall one: bars above and below
        {{768, 1024}, {0, 0, 768, 1024}, {384, 824}},                 // the canvas's own shape: no bars
        {{641, 480}, {140, 0, 360, 480}, {320, 386.25f}},             // odd sizes round to whole pixels
        {{1000, 1001}, {124, 0, 751, 1001}, {499.5f, 805.4921875f}},  // 750.75 pixels wide: 751
        {{600, 1001}, {0, 100, 600, 800}, {300, 743.75f}},            // 201 rows of bars: the odd one below
    };
    addTouchLayer(*scene, "screen");
    for (const Case& c : cases) {
        h.stage().setView(std::make_unique<eng::View>("test", c.frame, eng::FrameFit::Letterbox));
        const eng::Rect shown = h.stage().view()->canvasRect();
        EXPECT_EQ(shown.origin, c.shown.origin) << c.frame.width << "x" << c.frame.height;
        EXPECT_EQ(shown.size, c.shown.size) << c.frame.width << "x" << c.frame.height;
        // Each touch is the same canvas point in that window's pixels, so every frame must lead
        // back to (384, 200).
        const eng::Vec2 p = h.stage().viewToCanvas(c.touch);
        EXPECT_NEAR(p.x, 384, 0.01) << c.frame.width << "x" << c.frame.height;
        EXPECT_NEAR(p.y, 200, 0.01) << c.frame.width << "x" << c.frame.height;
    }
    // The left bar of the wide monitor and the top bar of the tall window.
    h.stage().setView(std::make_unique<eng::View>("test", eng::Size{1920, 1080}, eng::FrameFit::Letterbox));
    // Pixel 100 lies left of the canvas's edge at 555, hence a negative x rather than one clamped
    // to 0.
    EXPECT_LT(h.stage().viewToCanvas({100, 540}).x, 0);
    h.stage().setView(std::make_unique<eng::View>("test", eng::Size{600, 1000}, eng::FrameFit::Letterbox));
    // Row 50 is halfway down the top bar of 100 rows, which puts it above the canvas's upper edge
    // at 1024.
    EXPECT_GT(h.stage().viewToCanvas({300, 50}).y, 1024);
    // A phone's view stretches the canvas over the whole frame.
    h.stage().setView(std::make_unique<eng::View>("test", eng::Size{1080, 1920}));
    EXPECT_EQ(h.stage().view()->canvasRect().size, (eng::Size{1080, 1920}));
}
