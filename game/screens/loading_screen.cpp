/*
 * Plays a timed show rather than measuring any loading: init places the sprites and starts their
 * actions, and a single ten-second timer then replaces the scene with the main menu. Clouds, trees
 * and birds come from small tables whose member pointers name the field that receives each sprite.
 * Endless loops and one-off moves run side by side on the same sprite, so a figure can change
 * frames while it travels.
 */
#include "game/screens/loading_screen.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/actions/actions.h"
#include "engine/stage/stage.h"
#include "game/bridge/admob_helper.h"
#include "game/screens/hello_world.h"

namespace {

using Field = eng::Sprite* Loading_Screen::*;

// "boy%d.png" with 1..count, no leading zeros.
std::vector<std::string> numberedFrames(const char* pattern, int count) {
    std::vector<std::string> frames;
    for (int i = 1; i <= count; ++i) {
        char name[64];
        // The pattern must hold exactly one %d, because one int is passed; a name longer than 63
        // characters would be cut. "Bird-%d.png" with a count of 5 gives Bird-1.png to Bird-5.png.
        std::snprintf(name, sizeof name, pattern, i);
        frames.emplace_back(name);
    }
    return frames;
}

std::unique_ptr<eng::RepeatForever> forever(std::unique_ptr<eng::FiniteTimeAction> action) {
    return eng::RepeatForever::create(std::move(action));
}

// Leave towards the far point, vanish, jump back to the re-entry point and show again.
std::unique_ptr<eng::RepeatForever> roundTrip(float duration, eng::Vec2 far, eng::Vec2 back) {
    // The targets are absolute, so the first trip starts wherever the sprite was placed and each
    // later one from the return point. Hiding covers the 0.1 second jump back, which would
    // otherwise show as a streak across the picture.
    return forever(eng::sequence(eng::MoveTo::create(duration, far), eng::Hide::create(),
                                 eng::MoveTo::create(0.1f, back), eng::Show::create()));
}

// Angles are absolute, one second per swing. With -2 and 2, a sprite starting upright turns 2
// degrees in the first second and 4 in each later one.
std::unique_ptr<eng::RepeatForever> sway(float first, float second) {
    return forever(eng::sequence(eng::RotateTo::create(1, first), eng::RotateTo::create(1, second)));
}

struct Cloud {
    Field field;
    const char* name;
    const char* file;
    eng::Vec2 start, far;
};

struct Tree {
    Field field;
    const char* name;
    const char* file;
    eng::Vec2 position;
    float firstAngle, secondAngle;
};

struct Bird {
    Field field;
    const char* name;
    eng::Vec2 start, far;
    float flightTime;
    eng::Vec2 back;
};

// In seconds. The slowest one-off action, the growth of the bar, ends after 3 + 3 = 6, so the
// finished picture stands for about four more.
constexpr float kMainMenuAfter = 10;

}  // namespace

Loading_Screen::~Loading_Screen() = default;

bool Loading_Screen::init() {
    if (!Screen::init()) return false;
    // The loading screen can be entered while input is off, so it switches the gate on itself.
    openTouchGate();
    setKeypadEnabled(true);
    storeCanvas();
    // The main menu follows: its images decode while this screen plays, where they can.
    eng::Stage::get().prefetchImages(HelloWorld::imagesOnEntry());

    background = addImage("background", "Loading_Background.png", {384, 512});
    addClouds();
    addTrees();
    addBirds();
    addBadge();
    addLoadingBar();
    addBoyAndGirl();

    scheduleOnce("Replace_scene", kMainMenuAfter, [this](float dt) { Replace_scene(dt); });
    registerTouchListener();
    return true;
}

void Loading_Screen::addClouds() {
    static constexpr Cloud kClouds[] = {
        {&Loading_Screen::cloud_1, "cloud_1", "Cloud-1.png", {1000, 680}, {-200, 680}},
        {&Loading_Screen::cloud_2, "cloud_2", "Cloud-2.png", {-384, 830}, {850, 830}},
        {&Loading_Screen::cloud_3, "cloud_3", "Cloud-3.png", {1000, 950}, {-200, 950}},
    };
    for (const Cloud& c : kClouds) {
        eng::Sprite* cloud = this->*c.field = addImage(c.name, c.file, c.start);
        // The return point equals the start, so every crossing is alike: the first cloud covers
        // 1200 units in 12 seconds, then reappears on the right.
        cloud->runAction(roundTrip(12, canvas(c.far.x, c.far.y), canvas(c.start.x, c.start.y)));
    }
}

void Loading_Screen::addTrees() {
    static constexpr Tree kTrees[] = {
        {&Loading_Screen::tree_1, "tree_1", "Tree-1.png", {252.216f, 208.499f}, -2, 2},
        {&Loading_Screen::tree_2, "tree_2", "Tree-2.png", {396.978f, 235.454f}, 2, -2},
        {&Loading_Screen::tree_3, "tree_3", "Tree-3.png", {528.762f, 233.458f}, -2, 2},
    };
    for (const Tree& t : kTrees) {
        eng::Sprite* tree = this->*t.field = addImage(t.name, t.file, t.position);
        // The anchor at the bottom centre makes the table position the foot of the trunk and the
        // pivot of the sway.
        tree->setAnchorPoint({0.5f, 0});
        tree->runAction(sway(t.firstAngle, t.secondAngle));
    }
}

void Loading_Screen::addBirds() {
    // After its first flight a bird comes back from its return point, not from where it started.
    static constexpr Bird kBirds[] = {
        {&Loading_Screen::bird_1, "bird_1", {-30, 650.772f}, {770, 940}, 5.0f, {-210, 650}},
        {&Loading_Screen::bird_2, "bird_2", {-120, 700.772f}, {770, 740}, 5.5f, {-30, 650}},
        {&Loading_Screen::bird_3, "bird_3", {-210, 500.772f}, {770, 840}, 6.0f, {-120, 650}},
    };
    const auto wingFrames = numberedFrames("Bird-%d.png", 5);
    for (const Bird& b : kBirds) {
        eng::Sprite* bird = this->*b.field = addImage(b.name, "Bird-1.png", b.start);
        // The flight time stays fixed while the distance changes: the first bird flies 800 units
        // across in 5 seconds at first, then 980 from its return point.
        bird->runAction(roundTrip(b.flightTime, canvas(b.far.x, b.far.y), canvas(b.back.x, b.back.y)));
        bird->runAction(forever(eng::Animate::create(wingFrames, 0.2f)));
    }
}

void Loading_Screen::addBadge() {
    badge = addImage("badge", "Tamberlo.png", {384, 1500});
    badge->runAction(eng::sequence(eng::DelayTime::create(2), eng::MoveTo::create(2, canvas(384, 800))));
    // Runs apart from the drop, so the badge already rocks while it waits and falls; it comes to
    // rest at height 800 after four seconds.
    badge->runAction(sway(5, -5));
}

void Loading_Screen::addLoadingBar() {
    loading_bar = addImage("loading_bar", "Loading-1.png", {384, 480});
    // Invisible until it grows to its own size (1.0, not the canvas scale) from the third second on.
    loading_bar->setScale(0);
    loading_bar->runAction(eng::sequence(eng::DelayTime::create(3), eng::ScaleTo::create(3, 1.0f)));
    // The frames turn from the start, even at scale 0, and follow no real progress.
    loading_bar->runAction(forever(eng::Animate::create(numberedFrames("Loading-%d.png", 4), 0.5f)));
}

void Loading_Screen::addBoyAndGirl() {
    boy = addImage("boy", "boy1.png", {800, 175.553f});
    boy->runAction(eng::MoveTo::create(2, canvas(642.575f, 175.553f)));
    boy->runAction(forever(eng::Animate::create(numberedFrames("boy%d.png", 10), 0.5f)));

    girl = addImage("girl", "girl1.png", {-200, 175.553f});
    // The girl sets off as the boy arrives, and gets to her place after four seconds.
    girl->runAction(
        eng::sequence(eng::DelayTime::create(2), eng::MoveTo::create(2, canvas(135.414f, 175.553f))));
    girl->runAction(forever(eng::Animate::create(numberedFrames("girl%d.png", 10), 0.5f)));
}

void Loading_Screen::Replace_scene(float) {
    // The menu scene is only built now; until this point just its images were requested.
    eng::Stage::get().replaceScene(HelloWorld::createScene());
}

// The host asks whether to quit; the screen itself stays as it is.
void Loading_Screen::onBackKey() {
    AdmobHelper::exitDialog();
}
