#include "game/screens/level_screen.h"

#include <cstdint>

#include "engine/core/log.h"
#include "engine/fx/particle_system.h"
#include "engine/stage/stage.h"
#include "engine/stage/transitions.h"
#include "game/activities/dressup/dressup_playarea.h"
#include "game/activities/makeup/makeup_screen_playarea.h"
#include "game/activities/spa/spa_screen_playarea.h"
#include "game/app/button_menu.h"
#include "game/app/entry_images.h"
#include "game/app/game_state.h"
#include "game/app/pulse.h"
#include "game/app/sound.h"
#include "game/bridge/admob_helper.h"
#include "game/screens/hello_world.h"
#include "game/screens/rate_us_popup_screen.h"

namespace {

enum Activity { kSpa = 1, kMakeup = 2, kDressup = 3 };

using Transition = std::unique_ptr<eng::TransitionScene> (*)(float, std::unique_ptr<eng::Scene>);

// What choosing an activity leads to: the effect on its button, the timer that opens it, its scene,
// the images it shows as it opens and the transition into it.
struct ActivityEntry {
    const char* effect;
    const char* replaceKey;
    void (level_screen::*replace)(float);
    std::unique_ptr<eng::Scene> (*scene)();
    const std::vector<std::string>& (*images)();
    Transition transition;
};

// By chosen activity (index 0 unused).
const ActivityEntry kActivities[] = {
    {},
    {"ExplodingRing.plist", "spa_replace", &level_screen::spa_replace, spa_screen_playarea::createScene,
     spaImages, eng::progressVertical},
    {"dress.plist", "makeup_replace", &level_screen::makeup_replace, Makeup_screen_playarea::createScene,
     makeupImages, eng::progressHorizontal},
    {"Complete_Star_Blue_Particle.plist", "dress_replace", &level_screen::dress_replace,
     Dressup_playarea::createScene, dressupImages, eng::progressVertical},
};

using Press = void (level_screen::*)(eng::Node*);

// The activity buttons and the lock: image buttons alone in their menus at z-order 100, tag 1.
struct ButtonRow {
    const char* role;
    const char* file;
    eng::Vec2 at;
    float scaleOfA;
    eng::Vec2 anchor;
    Pulse pulse;
    std::uint8_t opacity;
    Press onPress;
    eng::ImageButton* level_screen::*button;
    eng::Menu* level_screen::*menu;
};

// Plain images; the video-advert and home buttons are hit-tested by the touch-down handler.
struct ImageRow {
    eng::Sprite* level_screen::*field;
    const char* name;
    const char* file;
    eng::Vec2 at;
    Pulse pulse;
};

constexpr std::uint8_t kLockedOpacity = 180;
constexpr eng::Vec2 kParkedLock{2000, 2000};
constexpr int kButtonZ = 100;
constexpr int kButtonTag = 1;
constexpr float kEffectAfter = 0.1f;
constexpr float kActivityAfter = 1.0f;
constexpr float kTransition = 1.0f;

}  // namespace

bool level_screen::init() {
    if (!Screen::init()) return false;
    setKeypadEnabled(true);
    storeCanvas();
    AdmobHelper::showAdFullScreen();

    // The buttons lie at z-order 100, so the images below them keep their own order among themselves.
    static constexpr ImageRow kImages[] = {
        {&level_screen::background, "background", "level_Background.png", {384, 512}, {}},
        {&level_screen::video_button, "video_button", "video_ads_button.png", {720.4306f, 968.2506f}, {}},
        {&level_screen::home_button, "home_button", "Home-Button.png", {60, 960}, {0.9f, 0.9f, 1.0f, 1.0f}},
    };
    // clang-format off
    static constexpr ButtonRow kButtons[] = {
        // role     image          menu at                  scale·A anchor     pulse                     opacity
        {"spa",     "Level-1.png", {256.2095f, 951.2785f}, 0.8f, {0.5f, 1},    {0.9f, 1.0f, 0.8f, 1.0f}, 255,
         &level_screen::spa_clicked, &level_screen::spa_button, &level_screen::spa_menu},
        {"makeup",  "Level-2.png", {603.6389f, 695.6983f}, 0.8f, {0.5f, 1},    {0.9f, 1.0f, 0.8f, 1.0f}, 255,
         &level_screen::makeup_clicked, &level_screen::makeup_button, &level_screen::makeup_menu},
        {"dressup", "Level-3.png", {256.2095f, 460.0541f}, 0.8f, {0.5f, 1},    {0.9f, 0.8f, 0.8f, 0.8f}, kLockedOpacity,
         &level_screen::dressup_clicked, &level_screen::dressup_button, &level_screen::dressup_menu},
        {"lock",    "lock.png",    {256.2095f, 400.0541f}, 1.0f, {0.5f, 0.5f}, {},                       255,
         &level_screen::Lockbtn_dressup_clicked, &level_screen::lock_button, &level_screen::lock_menu},
    };
    // clang-format on
    for (const ImageRow& row : kImages) {
        eng::Sprite* image = this->*row.field = addImage(row.name, row.file, row.at);
        startPulse(image, row.pulse);
    }
    const float A = (sx + sy) / 2;
    for (const ButtonRow& row : kButtons) {
        const Press onPress = row.onPress;
        ButtonInMenu made = addButtonInMenu(
            *this, row.role, row.file,
            [this, onPress](eng::ImageButton* sender) { (this->*onPress)(sender); },
            canvas(row.at.x, row.at.y), kButtonZ, kButtonTag);
        this->*row.button = made.button;
        this->*row.menu = made.menu;
        if (!made.button) continue;
        made.button->setScale(row.scaleOfA * A);
        made.button->setAnchorPoint(row.anchor);
        made.menu->setOpacity(row.opacity);
        startPulse(made.button, row.pulse);
    }

    schedule("lockopen", [this](float dt) { lockopen(dt); });
    if (game_state.get_rateus_item == 2) showUnlocked();
    registerTouchListener();
    return true;
}

// The store is read on every frame: an unlock written by the rate-us popup, or in an earlier run,
// shows on the next frame.
void level_screen::lockopen(float) {
    eng::log("4.1");
    if (storeGet(store_key::chack_lock_level) != 2) return;
    eng::log("5");
    game_state.get_rateus_item = 2;
    showUnlocked();
}

void level_screen::showUnlocked() {
    if (dressup_menu) dressup_menu->setOpacity(255);
    if (lock_menu) lock_menu->setPosition(canvas(kParkedLock.x, kParkedLock.y));
}

void level_screen::choose(int activity, eng::Menu* chosen) {
    chosen_activity = activity;
    playSound("level_viewtap.mp3");
    // Nothing may interrupt the way into an activity; the popup or the transition opens the gate again.
    closeTouchGate();
    if (chosen) {
        effect_x = chosen->position().x;
        effect_y = chosen->position().y;
    }
}

// The effect shows a tenth of a second after the press, the activity a second after it: its images
// decode meanwhile where they can.
void level_screen::startActivity(int activity) {
    scheduleOnce("particle", kEffectAfter, [this](float dt) { particle(dt); });
    const ActivityEntry& entry = kActivities[activity];
    eng::Stage::get().prefetchImages(entry.images());
    scheduleOnce(entry.replaceKey, kActivityAfter,
                 [this, replace = entry.replace](float dt) { (this->*replace)(dt); });
}

void level_screen::enter(int activity) {
    const ActivityEntry& entry = kActivities[activity];
    eng::Stage::get().replaceScene(entry.transition(kTransition, entry.scene()));
}

void level_screen::spa_clicked(eng::Node*) {
    choose(kSpa, spa_menu);
    startActivity(kSpa);
}

void level_screen::makeup_clicked(eng::Node*) {
    choose(kMakeup, makeup_menu);
    startActivity(kMakeup);
}

void level_screen::dressup_clicked(eng::Node*) {
    choose(kDressup, dressup_menu);
    if (game_state.get_rateus_item == 1) {
        openRateUs();
        return;
    }
    showUnlocked();
    startActivity(kDressup);
}

// The lock only lies over the entry while it is locked. Should it be pressed in the frame in which
// the popup unlocked it, it counts as a press on the entry, so the closed gate is always reopened.
void level_screen::Lockbtn_dressup_clicked(eng::Node* sender) {
    if (game_state.get_rateus_item != 1) {
        dressup_clicked(sender);
        return;
    }
    choose(kDressup, dressup_menu);
    openRateUs();
}

void level_screen::openRateUs() {
    // The popup switches the gate on again as it is made.
    if (!addChild(Rate_Us_Popup_screen::create(), 100)) openTouchGate();
}

void level_screen::particle(float) {
    // A missing or broken effect file gives no effect; the activity still opens.
    auto made = eng::ParticleSystem::create(kActivities[chosen_activity].effect);
    if (!made) return;
    made->setName("effect");
    made->setPosition(canvas(effect_x, effect_y));
    made->setScale(sx, sy);
    effect = addChild(std::move(made), 5000);
}

void level_screen::spa_replace(float) {
    enter(kSpa);
}

void level_screen::makeup_replace(float) {
    enter(kMakeup);
}

void level_screen::dress_replace(float) {
    enter(kDressup);
}

bool level_screen::onTouchBegan(const eng::Touch& touch) {
    const eng::Vec2 at = convertToNodeSpace(touch.location);
    if (video_button->boundingBox().containsPoint(at)) {
        watchRewardedVideo();
    } else if (home_button->boundingBox().containsPoint(at)) {
        playSound("click.mp3");
        closeTouchGate();
        eng::Stage::get().replaceScene(eng::moveInRight(kTransition, HelloWorld::createScene()));
    }
    return true;
}

void level_screen::onBackKey() {
    backToMainMenu();
}

// The hub's scene is replaced at the end of this frame, so once asked the answer stands.
void level_screen::backToMainMenu() {
    if (leaving_for_main_menu) return;
    leaving_for_main_menu = true;
    eng::Stage::get().replaceScene(HelloWorld::createScene());
}
