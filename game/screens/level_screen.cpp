#include "game/screens/level_screen.h"

#include "engine/core/log.h"
#include "engine/fx/particle_system.h"
#include "engine/stage/stage.h"
#include "engine/stage/transitions.h"
#include "game/activities/dressup/dressup_playarea.h"
#include "game/activities/makeup/makeup_screen_playarea.h"
#include "game/activities/spa/spa_screen_playarea.h"
#include "game/app/game_state.h"
#include "game/bridge/admob_helper.h"
#include "game/screens/button_menu.h"
#include "game/screens/hello_world.h"
#include "game/screens/pulse.h"
#include "game/screens/rate_us_popup_screen.h"
#include "game/screens/sound.h"

namespace {

enum Activity { kSpa = 1, kMakeup = 2, kDressup = 3 };

// Effect file by chosen activity (index 0 unused).
constexpr const char* kEffectFiles[] = {"", "ExplodingRing.plist", "dress.plist",
                                        "Complete_Star_Blue_Particle.plist"};

constexpr std::uint8_t kLockedOpacity = 180;
constexpr eng::Vec2 kParkedLock{2000, 2000};
constexpr float kEffectAfter = 0.1f;
constexpr float kActivityAfter = 1.0f;
constexpr float kTransition = 1.0f;
constexpr float kVideoGate = 0.8f;

}  // namespace

bool level_screen::init() {
    if (!Screen::init()) return false;
    setKeypadEnabled(true);
    storeCanvas();
    AdmobHelper::showAdFullScreen();

    background = addImage("background", "level_Background.png", {384, 512});
    addActivityButtons();

    video_button = addImage("video_button", "video_ads_button.png", {720.4306f, 968.2506f});

    home_button = addImage("home_button", "Home-Button.png", {60, 960});
    home_button->runAction(pulse(0.9f, 0.9f, 1.0f, 1.0f));

    schedule("lockopen", [this](float dt) { lockopen(dt); });
    if (get_rateus_item == 2) showUnlocked();
    registerTouchListener();
    return true;
}

void level_screen::addActivityButtons() {
    using Callback = void (level_screen::*)(eng::Node*);
    struct Entry {
        const char* role;
        const char* image;
        eng::Vec2 at;
        float pulseTime;
        Callback onPress;
        eng::ImageButton* level_screen::*button;
        eng::Menu* level_screen::*menu;
    };
    static constexpr Entry kEntries[] = {
        {"spa",
         "Level-1.png",
         {256.2095f, 951.2785f},
         1.0f,
         &level_screen::spa_clicked,
         &level_screen::spa_button,
         &level_screen::spa_menu},
        {"makeup",
         "Level-2.png",
         {603.6389f, 695.6983f},
         1.0f,
         &level_screen::makeup_clicked,
         &level_screen::makeup_button,
         &level_screen::makeup_menu},
        {"dressup",
         "Level-3.png",
         {256.2095f, 460.0541f},
         0.8f,
         &level_screen::dressup_clicked,
         &level_screen::dressup_button,
         &level_screen::dressup_menu},
    };
    const float A = (sx + sy) / 2;
    for (const Entry& e : kEntries) {
        const Callback onPress = e.onPress;
        ButtonInMenu made = addButtonInMenu(
            *this, e.role, e.image, [this, onPress](eng::ImageButton* sender) { (this->*onPress)(sender); },
            canvas(e.at.x, e.at.y), 100, 1);
        this->*e.button = made.button;
        this->*e.menu = made.menu;
        if (!made.button) continue;
        made.button->setScale(0.8f * A);
        made.button->setAnchorPoint({0.5f, 1});
        made.button->runAction(pulse(0.9f, e.pulseTime, 0.8f, e.pulseTime));
    }
    if (dressup_menu) dressup_menu->setOpacity(kLockedOpacity);

    ButtonInMenu lock = addButtonInMenu(
        *this, "lock", "lock.png", [this](eng::ImageButton* sender) { Lockbtn_dressup_clicked(sender); },
        canvas(256.2095f, 400.0541f), 100, 1);
    lock_button = lock.button;
    lock_menu = lock.menu;
    if (lock_button) lock_button->setScale(A);
}

// The store is read on every frame: an unlock written by the rate-us popup, or in an earlier run,
// shows on the next frame.
void level_screen::lockopen(float) {
    eng::log("4.1");
    if (storeGet(store_key::chack_lock_level) != 2) return;
    eng::log("5");
    get_rateus_item = 2;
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

void level_screen::startActivity(const char* replaceKey, void (level_screen::*replace)(float)) {
    scheduleOnce("particle", kEffectAfter, [this](float dt) { particle(dt); });
    scheduleOnce(replaceKey, kActivityAfter, [this, replace](float dt) { (this->*replace)(dt); });
}

void level_screen::spa_clicked(eng::Node*) {
    choose(kSpa, spa_menu);
    startActivity("spa_replace", &level_screen::spa_replace);
}

void level_screen::makeup_clicked(eng::Node*) {
    choose(kMakeup, makeup_menu);
    startActivity("makeup_replace", &level_screen::makeup_replace);
}

void level_screen::dressup_clicked(eng::Node*) {
    choose(kDressup, dressup_menu);
    if (get_rateus_item == 1) {
        openRateUs();
        return;
    }
    showUnlocked();
    startActivity("dress_replace", &level_screen::dress_replace);
}

// The lock only lies over the entry while it is locked. Should it be pressed in the frame in which
// the popup unlocked it, it counts as a press on the entry, so the closed gate is always reopened.
void level_screen::Lockbtn_dressup_clicked(eng::Node* sender) {
    if (get_rateus_item != 1) {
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
    auto made = eng::ParticleSystem::create(kEffectFiles[chosen_activity]);
    if (!made) return;
    made->setName("effect");
    made->setPosition(canvas(effect_x, effect_y));
    made->setScale(sx, sy);
    effect = addChild(std::move(made), 5000);
}

void level_screen::spa_replace(float) {
    eng::Stage::get().replaceScene(eng::progressVertical(kTransition, spa_screen_playarea::createScene()));
}

void level_screen::makeup_replace(float) {
    eng::Stage::get().replaceScene(
        eng::progressHorizontal(kTransition, Makeup_screen_playarea::createScene()));
}

void level_screen::dress_replace(float) {
    eng::Stage::get().replaceScene(eng::progressVertical(kTransition, Dressup_playarea::createScene()));
}

bool level_screen::onTouchBegan(const eng::Touch& touch) {
    const eng::Vec2 at = convertToNodeSpace(touch.location);
    if (video_button->boundingBox().containsPoint(at)) {
        playSound("click.mp3");
        AdmobHelper::showVideo();
        closeTouchGate();
        reopenTouchGateAfter(kVideoGate);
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
