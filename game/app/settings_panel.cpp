/*
 * Builds five buttons stacked at one point and carries out their presses. init() creates them from
 * the style; each press arrives in panel_clicked(), which locks the menus, schedules the unlock
 * and then acts by the sender's tag. The tag doubles as the index into the button and menu arrays,
 * whose slot 0 stays null. Folding moves the menus while press feedback scales the buttons, so the
 * two animations work on different nodes. The sound setting is read from and written to
 * game_state, not kept in the panel.
 */
#include "game/app/settings_panel.h"

#include <vector>

#include "engine/actions/actions.h"
#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/stage/stage.h"
#include "game/app/button_menu.h"
#include "game/app/game_state.h"
#include "game/app/launch_settings.h"
#include "game/app/sound.h"
#include "game/bridge/admob_helper.h"

namespace {

constexpr float kLockSeconds = 1.0f;
constexpr float kMusicVolume = 0.35f;
constexpr float kSlideStep = 120;

const char* soundImage() {
    return game_state.is_music_on ? "Sound-On.png" : "Sound-Off.png";
}

// The volumes that go with the current sound setting.
void applySoundSetting(eng::Audio& audio) {
    // Off means volume 0 for effects and music alike; nothing is paused or stopped here, so
    // switching back on only has to raise the volumes.
    audio.setEffectsVolume(game_state.is_music_on ? 1.0f : 0.0f);
    audio.setBackgroundMusicVolume(game_state.is_music_on ? kMusicVolume : 0.0f);
}

}  // namespace

bool SettingsPanel::init() {
    if (!Layer::init()) return false;
    setName("settings_panel");
    // The highest tag, not an array size: toggle() counts from 1 up to and including it.
    button_count = 5;
    direction = style_.direction;
    const eng::Size visible = eng::Stage::get().visibleSize();
    // One uniform scale, so the buttons keep their proportions on a stretched canvas: with the
    // width at 1.5 times the design and the height at 1.0, A is 1.25.
    A = (visible.width / launch::designWidth + visible.height / launch::designHeight) / 2;

    addButton(kSecond, style_.secondRole, style_.secondImage, A);
    eng::Audio& audio = eng::Stage::get().audio();
    if (game_state.is_music_on) {
        audio.setBackgroundMusicVolume(kMusicVolume);
        audio.setEffectsVolume(1.0f);
        audio.resumeBackgroundMusic();
    } else {
        applySoundSetting(audio);
    }
    addButton(kSound, "sound", soundImage(), A);
    addButton(kShare, "share", "main_Share-Button.png", A);
    addButton(kMore, "more", "More.png", A);
    // Added last so that it lies on top of the closed stack.
    addButton(kSettings, "settings", "Setting-Button.png", style_.settingsScale * A);

    // Touches that miss the buttons reach the screen underneath unchanged.
    setTouchEnabled(true);
    return true;
}

void SettingsPanel::addButton(int tag, const char* role, const char* image, float scale) {
    const eng::Size visible = eng::Stage::get().visibleSize();
    const eng::Vec2 at{style_.stack.x * visible.width / launch::designWidth,
                       style_.stack.y * visible.height / launch::designHeight};
    ButtonInMenu made = addButtonInMenu(
        *this, role, image, [this](eng::ImageButton* sender) { panel_clicked(sender); }, at, 100, tag);
    button[tag] = made.button;
    menu[tag] = made.menu;
    if (made.button) made.button->setScale(scale);
}

void SettingsPanel::panel_clicked(eng::Node* sender) {
    const int tag = sender->tag();
    // Locking before the switch covers every tag, the settings button included; the timer below is
    // what ends the lock.
    panel_desable(0);
    scheduleOnce("panel_enable", kLockSeconds, [this](float dt) { panel_enable(dt); });
    playSound("tap_sound.mp3");

    switch (tag) {
        case kSettings:
            toggle();
            break;
        case kSecond:
            feedback(kSecond);
            onSecondButton();
            break;
        case kSound:
            feedback(kSound);
            flipSound();
            break;
        case kShare:
            if (style_.shareTapsTwice) playSound("tap_sound.mp3");
            feedback(kShare);
            AdmobHelper::shareApp();
            break;
        case kMore:
            feedback(kMore);
            eng::log("More_games");
            AdmobHelper::moreGames();
            break;
        default:
            break;
    }
}

void SettingsPanel::panel_desable(float) {
    // Slot 0 is always empty and a button's menu may be missing, hence the null check.
    for (eng::Menu* m : menu)
        if (m) m->setEnabled(false);
}

void SettingsPanel::panel_enable(float) {
    for (eng::Menu* m : menu)
        if (m) m->setEnabled(true);
}

// Opening moves menu i by i − 1 steps of 120 units, closing moves it back by the same amount; later
// menus travel further and take 0.2 s longer each.
void SettingsPanel::toggle() {
    // The sign is taken from the state before it flips. Menu 1 gets k = 0 and stays put; menu 4
    // travels 360 units over 1.1 s, and closing gives it −360. The moves are relative, so each
    // opening must be matched by one closing.
    const float sign = is_open ? -1.0f : 1.0f;
    is_open = !is_open;
    if (style_.settingsTurns && button[kSettings]) {
        button[kSettings]->runAction(
            eng::sequence(eng::DelayTime::create(0), eng::RotateBy::create(0.5f, sign * 180)));
    }
    float d = 0.5f;
    float k = 0;
    for (int i = 1; i <= button_count; ++i) {
        if (menu[i]) menu[i]->runAction(eng::EaseBackOut::create(eng::MoveBy::create(d, step(k))));
        k += sign * kSlideStep;
        d += 0.2f;
    }
}

eng::Vec2 SettingsPanel::step(float k) const {
    const eng::Size visible = eng::Stage::get().visibleSize();
    const float kx = k * visible.width / launch::designWidth;
    const float ky = k * visible.height / launch::designHeight;
    // The y axis points up, so direction 1 (down) is negative. An unknown direction yields a zero
    // offset and the stack does not unfold.
    switch (direction) {
        case 1:
            return {0, -ky};
        case 2:
            return {0, ky};
        case 3:
            return {kx, 0};
        case 4:
            return {-kx, 0};
        default:
            return {};
    }
}

void SettingsPanel::flipSound() {
    game_state.is_music_on = !game_state.is_music_on;
    if (eng::ImageButton* sound = button[kSound]) {
        sound->setNormalImage(soundImage());
        sound->setPressedImage(soundImage());
    }
    applySoundSetting(eng::Stage::get().audio());
    // The tap played in panel_clicked() ran at effects volume 0 when the sound was off, so it is
    // repeated once the volume is up.
    if (game_state.is_music_on) playSound("tap_sound.mp3");
}

void SettingsPanel::feedback(int tag) {
    const PanelFeedback& f = style_.feedback[tag];
    // The count must not exceed the three slots of steps. Factors are relative to A, so a last
    // factor of 1.0 brings the button back to the scale it was created with.
    if (f.count == 0 || !button[tag]) return;
    std::vector<std::unique_ptr<eng::FiniteTimeAction>> steps;
    for (int i = 0; i < f.count; ++i)
        steps.push_back(eng::ScaleTo::create(f.steps[i].seconds, f.steps[i].factor * A));
    button[tag]->runAction(eng::Sequence::create(std::move(steps)));
}
