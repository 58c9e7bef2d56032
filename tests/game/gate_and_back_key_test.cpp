// A back key that lands with a press closing the touch gate, in one frame or a frame apart, on every
// screen that has such a press: whatever screen the two lead to, its input works.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "game/activities/dressup/dressup_playarea.h"
#include "game/activities/makeup/makeup_screen_playarea.h"
#include "game/activities/spa/spa_screen_playarea.h"
#include "game/app/game_state.h"
#include "game/screens/hello_world.h"
#include "game/screens/level_screen.h"
#include "tests/game/dressup_player.h"
#include "tests/game/makeup_player.h"
#include "tests/game/menu_player.h"
#include "tests/game/spa_player.h"

namespace {

using Step = std::function<void(test::Harness&)>;
using Pressed = std::function<bool(test::Harness&)>;

constexpr const char* kMenu = "HelloWorld";
constexpr const char* kHub = "level_screen";
constexpr const char* kSpa = "spa_screen_playarea";
constexpr const char* kMakeup = "Makeup_screen_playarea";
constexpr const char* kDressup = "Dressup_playarea";

// Where the back key goes, against the frame whose input closes the gate.
enum Timing { kBackThenPress, kPressThenBack, kBackAFrameBefore, kBackAFrameAfter, kTimings };
const char* const kTimingNames[kTimings] = {"back, then the press, in one frame",
                                            "the press, then back, in one frame", "back a frame before",
                                            "back a frame after"};

struct GateCase {
    const char* name;
    Step setUp;  // from a fresh game to the moment before the press
    Step press;  // the press as a player gives it, frame by frame
    // The press has done its part once this holds at the end of a frame; by default the gate is closed.
    Pressed pressed;
    const char* screenAfter[kTimings];  // the screen that runs two and a half seconds later
};

void runScreen(test::Harness& h, std::unique_ptr<eng::Scene> scene) {
    h.run(std::move(scene));
    // The main menu hears the back key from its second second on.
    h.advance(1.1);
}

Step tapOn(const std::string& name) {
    return [name](test::Harness& h) { test::tapOn(h, name); };
}

bool gateClosed(test::Harness& h) {
    return !h.stage().dispatcher().isEnabled();
}

// The events of each frame, by the frame that delivers them.
using Burst = std::map<std::uint64_t, std::vector<eng::InputEvent>>;

void queue(test::Harness& h, const eng::InputEvent& e) {
    if (e.type == eng::InputEvent::Type::KeyRelease)
        h.stage().keyReleased(e.key);
    else
        h.stage().touchInCanvas(e.phase, e.location);
}

// Plays the press on a fresh game and notes its events up to the frame in which it did its part.
std::pair<Burst, std::uint64_t> recordPress(const GateCase& c) {
    resetGameState();
    test::Harness h;
    c.setUp(h);
    // A frame with nothing in it, for a back key a frame before the press.
    h.frames(1);
    Burst burst;
    std::uint64_t pressedIn = 0;
    eng::Stage& stage = h.stage();
    stage.setInputObserver([&](const eng::InputEvent& e) {
        if (pressedIn == 0) burst[stage.frameCount() + 1].push_back(e);
    });
    const Pressed pressed = c.pressed ? c.pressed : gateClosed;
    stage.setFrameEndListener([&](double) {
        if (pressedIn == 0 && pressed(h)) pressedIn = stage.frameCount();
    });
    c.press(h);
    stage.setInputObserver({});
    stage.setFrameEndListener({});
    return {burst, pressedIn};
}

// Plays the recorded press again on a fresh game with the back key put in where the timing says.
void playWithBack(const GateCase& c, const Burst& burst, std::uint64_t pressedIn, Timing timing,
                  test::Harness& h) {
    c.setUp(h);
    eng::InputEvent back;
    back.type = eng::InputEvent::Type::KeyRelease;
    back.key = eng::KeyCode::Back;
    const std::uint64_t backIn = timing == kBackAFrameBefore  ? pressedIn - 1
                                 : timing == kBackAFrameAfter ? pressedIn + 1
                                                              : pressedIn;
    const std::uint64_t last = std::max(pressedIn, backIn);
    while (h.stage().frameCount() < last) {
        const std::uint64_t frame = h.stage().frameCount() + 1;
        if (frame == backIn && timing == kBackThenPress) queue(h, back);
        if (frame <= pressedIn)
            if (auto it = burst.find(frame); it != burst.end())
                for (const eng::InputEvent& e : it->second) queue(h, e);
        if (frame == backIn && timing != kBackThenPress) queue(h, back);
        h.frames(1);
    }
}

void unlockDressup(test::Harness& h) {
    h.store().setInteger("chack_lock_level", 2);
}

const std::vector<GateCase>& cases() {
    static const std::vector<GateCase> all = {
        {"main menu, video button",
         [](test::Harness& h) { runScreen(h, HelloWorld::createScene()); },
         tapOn("video_button"),
         {},
         {kMenu, kMenu, kMenu, kMenu}},
        // The transition closes the gate.
        {"main menu, play button",
         [](test::Harness& h) { runScreen(h, HelloWorld::createScene()); },
         tapOn("play_button"),
         {},
         {kHub, kHub, kHub, kHub}},
        {"hub, video button",
         [](test::Harness& h) { runScreen(h, level_screen::createScene()); },
         tapOn("video_button"),
         {},
         {kMenu, kHub, kMenu, kHub}},
        {"hub, home button",
         [](test::Harness& h) { runScreen(h, level_screen::createScene()); },
         tapOn("home_button"),
         {},
         {kMenu, kMenu, kMenu, kMenu}},
        {"hub, spa",
         [](test::Harness& h) { runScreen(h, level_screen::createScene()); },
         tapOn("spa_button"),
         {},
         {kMenu, kSpa, kMenu, kSpa}},
        {"hub, makeup",
         [](test::Harness& h) { runScreen(h, level_screen::createScene()); },
         tapOn("makeup_button"),
         {},
         {kMenu, kMakeup, kMenu, kMakeup}},
        {"hub, unlocked dress-up",
         [](test::Harness& h) {
             unlockDressup(h);
             runScreen(h, level_screen::createScene());
         },
         tapOn("dressup_button"),
         {},
         {kMenu, kDressup, kMenu, kDressup}},
        // The popup switches the gate on again as it is made, so a back key after it is heard.
        {"hub, locked dress-up",
         [](test::Harness& h) { runScreen(h, level_screen::createScene()); },
         tapOn("lock_button"),
         [](test::Harness& h) { return h.find("rate_us_popup") != nullptr; },
         {kMenu, kMenu, kMenu, kMenu}},
        {"spa, video button",
         [](test::Harness& h) { runScreen(h, spa_screen_playarea::createScene()); },
         tapOn("video_button"),
         {},
         {kHub, kSpa, kHub, kSpa}},
        {"spa, next page of tools",
         [](test::Harness& h) { runScreen(h, spa_screen_playarea::createScene()); },
         tapOn("next_button"),
         {},
         {kHub, kSpa, kHub, kSpa}},
        {"spa, first step's tool",
         [](test::Harness& h) { runScreen(h, spa_screen_playarea::createScene()); },
         [](test::Harness& h) { test::playSpaStep(h, 1); },
         {},
         {kHub, kSpa, kHub, kSpa}},
        {"makeup, video button",
         [](test::Harness& h) { runScreen(h, Makeup_screen_playarea::createScene()); },
         tapOn("video_button"),
         {},
         {kHub, kMakeup, kHub, kMakeup}},
        {"makeup, a category",
         [](test::Harness& h) { runScreen(h, Makeup_screen_playarea::createScene()); },
         tapOn("lens_button"),
         {},
         {kHub, kMakeup, kHub, kMakeup}},
        {"makeup, an item",
         [](test::Harness& h) {
             runScreen(h, Makeup_screen_playarea::createScene());
             test::MakeupPlayer{h}.open(Makeup_screen_playarea::kLens);
         },
         tapOn("lens_thumb_3"),
         {},
         {kHub, kMakeup, kHub, kMakeup}},
        {"dress-up, video button",
         [](test::Harness& h) { runScreen(h, Dressup_playarea::createScene()); },
         tapOn("video_button"),
         {},
         {kHub, kDressup, kHub, kDressup}},
        {"dress-up, a category",
         [](test::Harness& h) { runScreen(h, Dressup_playarea::createScene()); },
         tapOn(test::nodeName(Outfit::dress, "button")),
         {},
         {kHub, kDressup, kHub, kDressup}},
        {"dress-up, an item",
         [](test::Harness& h) {
             runScreen(h, Dressup_playarea::createScene());
             test::openCategory(h, Outfit::dress);
         },
         tapOn(test::thumbName(Outfit::dress, 3)),
         {},
         {kHub, kDressup, kHub, kDressup}},
    };
    return all;
}

TEST(GateAndBackKey, WhateverTheTwoLeadToTheNextScreenHearsTouchesAndTheBackKey) {
    for (const GateCase& c : cases()) {
        const auto [burst, pressedIn] = recordPress(c);
        ASSERT_GT(pressedIn, 1u) << c.name << ": the press never closed the gate";
        for (int t = 0; t < kTimings; ++t) {
            SCOPED_TRACE(std::string(c.name) + ", " + kTimingNames[t]);
            resetGameState();
            test::Harness h;
            playWithBack(c, burst, pressedIn, Timing(t), h);
            h.advance(2.5);
            EXPECT_EQ(test::runningScreen(h), c.screenAfter[t]);
            EXPECT_EQ(test::runningTransition(h), nullptr);
            EXPECT_TRUE(h.stage().dispatcher().isEnabled());
            test::forget(h);
            h.pressBack();
            EXPECT_TRUE(h.logged("You pressed back button"));
        }
    }
}

}  // namespace
