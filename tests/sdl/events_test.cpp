// SDL events as the stage sees them: the mouse and the first finger are the one touch, in canvas
// units under exact fit; Escape, Backspace and Android's back button are the back key.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <array>
#include <cmath>

#include "engine/core/scene.h"
#include "engine/core/trace.h"
#include "engine/input/touch_listener.h"
#include "engine/platform/sdl/sdl_events.h"
#include "engine/stage/view.h"
#include "sdl_fixture.h"

namespace {

// What the layer and the touch listener have recorded so far. The fixture owns the one copy and
// both write into it, so a test reads it after sending its events.
struct Seen {
    std::vector<std::string> touches;
    int backKeys = 0;
};

class RecordingLayer : public eng::Layer {
  public:
    explicit RecordingLayer(Seen& seen) : seen_(seen) {}
    void onKeyReleased(eng::KeyCode key) override {
        if (key == eng::KeyCode::Back) ++seen_.backKeys;
    }

  private:
    Seen& seen_;
};

// Rounds to the nearest whole canvas unit, so tests can compare plain strings and small float
// errors in the conversion don't matter: a "down" at (199.99, 768.0) becomes "down 200 768".
std::string at(const char* phase, const eng::Touch& t) {
    return std::string(phase) + " " + std::to_string(int(std::lround(t.location.x))) + " " +
           std::to_string(int(std::lround(t.location.y)));
}

// A window of half the canvas size, so exact fit doubles every coordinate and flips y.
class SdlEventsTest : public ::testing::Test {
  protected:
    // The view's size set here is what mouse positions are converted by until a resize event
    // arrives. One frame runs before a test sends its first event.
    void SetUp() override {
        s_.stage().setView(std::make_unique<eng::View>("quillora", eng::Size{384, 512}));
        auto scene = eng::Scene::create();
        auto* layer = scene->addChild(std::make_unique<RecordingLayer>(seen_));
        layer->setKeypadEnabled(true);
        auto listener = std::make_unique<eng::TouchListener>();
        listener->onBegan = [this](const eng::Touch& t) {
            return seen_.touches.push_back(at("down", t)), true;
        };
        listener->onMoved = [this](const eng::Touch& t) { seen_.touches.push_back(at("move", t)); };
        listener->onEnded = [this](const eng::Touch& t) { seen_.touches.push_back(at("up", t)); };
        layer->addTouchListener(std::move(listener));
        s_.stage().runWithScene(std::move(scene));
        s_.stage().runFrame(1.0f / 60);
    }
    // Runs a frame after each event, so a test reads the result once the stage has had its turn.
    // The size passed stays 384 × 512 even after the resize test's event, so the new scale seen
    // there can't come from these arguments.
    eng::WindowRequest send(const SDL_Event& e) {
        const eng::WindowRequest r = eng::handleSdlEvent(e, s_.stage(), touch_, 384, 512);
        s_.stage().runFrame(1.0f / 60);
        return r;
    }
    static SDL_Event button(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = which;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static SDL_Event motion(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        return e;
    }
    // Finger positions are fractions of the window from 0 to 1, not pixels, so the window's size
    // is needed to place them.
    static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event key(Uint32 type, SDL_Keycode sym) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        return e;
    }
    sdltest::OffscreenStage s_;
    Seen seen_;
    // Carried from one send to the next, so that a move or release can be judged against the press
    // before it.
    eng::TouchState touch_;
};

// Canvas x is twice the window's, and y is 1024 less twice the window's: (100, 128) gives 200 and
// 1024 - 256 = 768. The release at window y 512, the bottom edge, gives 0.
TEST_F(SdlEventsTest, MouseDragIsOneTouchInCanvasUnits) {
    eng::Trace::shared().setRecording(true);
    // The trace is one object shared beyond this test, so whatever was recorded earlier must go
    // before the inputs are compared.
    eng::Trace::shared().clear();
    send(button(SDL_MOUSEBUTTONDOWN, 100, 128));
    send(motion(150, 256));
    send(button(SDL_MOUSEBUTTONDOWN, 10, 10));  // a second press while held is not a second touch
    send(button(SDL_MOUSEBUTTONUP, 192, 512));
    send(motion(50, 50));                                        // moving with the button up is no touch
    send(button(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_TOUCH_MOUSEID));  // synthesised from a finger
    EXPECT_EQ(seen_.touches, (std::vector<std::string>{"down 200 768", "move 300 512", "up 384 0"}));
    std::vector<std::string> inputs;
    for (const auto& e : eng::Trace::shared().events())
        if (e.kind == "input") inputs.push_back(e.text);
    EXPECT_EQ(inputs, (std::vector<std::string>{"touch down 200.00 768.00", "touch move 300.00 512.00",
                                                "touch up 384.00 0.00"}));
    eng::Trace::shared().setRecording(false);
}

// Finger 7 goes down at 0.25 of 384 and 0.5 of 512, window point (96, 256), which is canvas (192,
// 512). Finger 8 moves and lifts while 7 is held, and must neither move nor end its touch.
TEST_F(SdlEventsTest, FirstFingerIsTheTouchOthersAreIgnored) {
    send(finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f));
    send(finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));
    send(finger(SDL_FINGERMOTION, 8, 0.8f, 0.8f));
    send(finger(SDL_FINGERMOTION, 7, 0.5f, 0.25f));
    send(finger(SDL_FINGERUP, 8, 0.8f, 0.8f));
    send(finger(SDL_FINGERUP, 7, 0.5f, 0.25f));
    EXPECT_EQ(seen_.touches, (std::vector<std::string>{"down 192 512", "move 384 768", "up 384 768"}));
}

TEST_F(SdlEventsTest, BackKeysReachTheLayerOnReleaseOthersDoNot) {
    struct Case {
        SDL_Keycode sym;
        int backKeys;
    };
    const std::array cases{Case{SDLK_ESCAPE, 1}, Case{SDLK_BACKSPACE, 1}, Case{SDLK_AC_BACK, 1},
                           Case{SDLK_SPACE, 0}, Case{SDLK_a, 0}};
    for (const Case& c : cases) {
        // The cases share one fixture, so each starts its count afresh.
        seen_.backKeys = 0;
        send(key(SDL_KEYDOWN, c.sym));
        EXPECT_EQ(seen_.backKeys, 0) << SDL_GetKeyName(c.sym) << " pressed, not yet released";
        send(key(SDL_KEYUP, c.sym));
        EXPECT_EQ(seen_.backKeys, c.backKeys) << SDL_GetKeyName(c.sym);
    }
}

// Presses and releases at the same window point: at 384 × 512, (192, 256) is canvas (384, 512); at
// 768 × 1024 a pixel is one unit, so y becomes 1024 - 256 = 768. The touch held across the resize
// still ends.
TEST_F(SdlEventsTest, AResizeAppliesToTheTouchesAfterIt) {
    send(button(SDL_MOUSEBUTTONDOWN, 192, 256));
    SDL_Event resize{};
    resize.type = SDL_WINDOWEVENT;
    resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    resize.window.data1 = 768;
    resize.window.data2 = 1024;
    EXPECT_TRUE(send(resize).resized);
    send(button(SDL_MOUSEBUTTONUP, 192, 256));
    EXPECT_EQ(seen_.touches, (std::vector<std::string>{"down 384 512", "up 192 768"}));
}

TEST_F(SdlEventsTest, WindowEventsBecomeRequests) {
    // Full screen toggles on the press, unlike the back keys, which wait for the release.
    EXPECT_TRUE(send(key(SDL_KEYDOWN, SDLK_F11)).toggleFullscreen);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_TRUE(send(quit).quit);
    SDL_Event w{};
    w.type = SDL_WINDOWEVENT;
    w.window.event = SDL_WINDOWEVENT_MINIMIZED;
    EXPECT_TRUE(send(w).minimised);
    w.window.event = SDL_WINDOWEVENT_RESTORED;
    EXPECT_TRUE(send(w).restored);
}

// A phone's lifecycle as SDL reports it: only "will enter background" and "did enter foreground" ask
// for anything, so each pause and each resume acts once.
TEST_F(SdlEventsTest, LifecycleEventsBecomeBackgroundForegroundAndQuit) {
    struct Case {
        Uint32 type;
        bool background, foreground, quit;
    };
    // All three flags are checked for each event, so an extra flag fails the test just as a
    // missing one does.
    for (const Case& c : {Case{SDL_APP_WILLENTERBACKGROUND, true, false, false},
                          Case{SDL_APP_DIDENTERBACKGROUND, false, false, false},
                          Case{SDL_APP_WILLENTERFOREGROUND, false, false, false},
                          Case{SDL_APP_DIDENTERFOREGROUND, false, true, false},
                          Case{SDL_APP_TERMINATING, false, false, true}}) {
        SDL_Event e{};
        e.type = c.type;
        const eng::WindowRequest r = send(e);
        EXPECT_EQ(r.background, c.background) << c.type;
        EXPECT_EQ(r.foreground, c.foreground) << c.type;
        EXPECT_EQ(r.quit, c.quit) << c.type;
    }
}

}  // namespace
