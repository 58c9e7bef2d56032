/*
 * Builds the main menu and routes its touches. init() stores the canvas, places title, queen and
 * pulsing buttons, adds the settings panel, and finally prefetches the images of the places the
 * menu leads to. The title follows the stored language choice if there is a valid one, otherwise
 * the device language. Touches are tested against the language, play and video buttons, while the
 * settings panel handles its own.
 */
#include "game/screens/hello_world.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/actions/actions.h"
#include "engine/core/log.h"
#include "engine/stage/stage.h"
#include "engine/stage/transitions.h"
#include "game/app/entry_images.h"
#include "game/app/game_state.h"
#include "game/app/pulse.h"
#include "game/app/sound.h"
#include "game/bridge/admob_helper.h"
#include "game/screens/baby_setting_panel.h"
#include "game/screens/device_titles.h"
#include "game/screens/language_selection.h"
#include "game/screens/level_screen.h"

namespace {

// Compares the whole code: "fr" gives title 4, and an unlisted "pt" falls through to the English
// title 3.
int deviceTitle(const std::string& language) {
    for (const DeviceTitle& t : kDeviceTitles)
        if (language == t.language) return t.title;
    return kDefaultDeviceTitle;
}

// The range of the title image numbers. Any other stored value counts as no choice, and the device
// language decides.
bool isStoredLanguage(int value) {
    return value >= 1 && value <= 11;
}

std::string titleImage(int number) {
    // Large enough for any int: even the most negative one needs only 31 characters with the
    // terminator.
    char name[40];
    std::snprintf(name, sizeof name, "Language_title_%d.png", number);
    return name;
}

// The queen blinks once every 3.2 s: fifteen open frames, then one closed.
std::vector<std::string> characterFrames() {
    std::vector<std::string> frames(15, "Character-1.png");
    frames.emplace_back("Character-2.png");
    return frames;
}

constexpr float kBackKeyAfter = 1.0f;

}  // namespace

std::vector<std::string> HelloWorld::imagesOnEntry() {
    std::vector<std::string> images = menuImages();
    const int stored = storeGet(store_key::set_language);
    // Makes the same choice as addTitle(), and the two must stay in step, or the image loaded
    // ahead is not the one shown.
    images.push_back(titleImage(
        isStoredLanguage(stored) ? stored : deviceTitle(eng::Stage::get().services().deviceLanguage)));
    return images;
}

bool HelloWorld::init() {
    if (!Screen::init()) return false;
    storeCanvas();

    background = addImage("background", "main_bg.png", {384, 512});
    addTitle();
    character = addImage("character", "Character-1.png", {384, 210.4329f});
    // Sixteen frames of 0.2 s each make up the 3.2 s cycle.
    character->runAction(eng::RepeatForever::create(eng::Animate::create(characterFrames(), 0.2f)));
    play = addImage("play_button", "Play-Button.png", {384, 200.5264f});
    play->runAction(pulse(0.9f, 0.7f, 1.0f, 0.7f));
    video = addImage("video_button", "video_ads_button.png", {75, 330});
    video->runAction(pulse(1.0f, 0.7f, 1.1f, 0.7f));
    language = addImage("language_button", "Multi_Button.png", {80, 170});
    language->runAction(pulse(1.0f, 0.7f, 1.1f, 0.7f));

    AdmobHelper::SHOW_CHARTBOOST_FULLSCREEN();
    addSettingsPanel();
    registerTouchListener();
    // The back key is enabled only after a second, so a press made as the menu appears does not
    // bring up the quit dialog.
    scheduleOnce("set_keypad_enable", kBackKeyAfter, [this](float dt) { set_keypad_enable(dt); });
    // Where the menu leads: the hub (its play button) and the language popup.
    std::vector<std::string> next = hubImages();
    next.insert(next.end(), languagePopupImages().begin(), languagePopupImages().end());
    eng::Stage::get().prefetchImages(next);
    return true;
}

void HelloWorld::addTitle() {
    if (isStoredLanguage(storeGet(store_key::set_language))) {
        // Called directly, not through a timer; the argument is ignored. It sets title, which the
        // null check below relies on.
        lockopen(0.1f);
    } else {
        title = addChild(
            eng::Sprite::create(titleImage(deviceTitle(eng::Stage::get().services().deviceLanguage))));
    }
    // A title image that cannot be made leaves the menu without a title.
    if (!title) return;
    title->setName("title");
    title->setPosition(canvas(382.811f, 912.3195f));
    title->setScale(sx, sy);
    // After the first swing from upright to −3 degrees, each half second covers the 6 degrees
    // between −3 and 3.
    title->runAction(eng::RepeatForever::create(
        eng::sequence(eng::RotateTo::create(0.5f, -3), eng::RotateTo::create(0.5f, 3))));
}

void HelloWorld::lockopen(float) {
    eng::log("lockopen");
    eng::log("ID%d", game_state.LanguageID);
    title = addChild(eng::Sprite::create(titleImage(storeGet(store_key::set_language))));
}

void HelloWorld::addSettingsPanel() {
    Baby_setting_panel* panel = addChild(Baby_setting_panel::create(), 5);
    // A simulated press unfolds the panel at once. It takes the normal path, so it also plays the
    // tap sound and locks the panel for a second.
    if (panel && panel->settingsButton()) panel->panel_clicked(panel->settingsButton());
}

void HelloWorld::set_keypad_enable(float) {
    setKeypadEnabled(true);
}

bool HelloWorld::onTouchBegan(const eng::Touch& touch) {
    const eng::Vec2 at = convertToNodeSpace(touch.location);
    if (language->boundingBox().containsPoint(at)) {
        playSound("click.mp3");
        // The high order puts the popup above the settings panel, which sits at 5.
        addChild(LanguageSelection::create(), 5000);
    }
    if (play->boundingBox().containsPoint(at)) {
        playSound("play_btn.mp3");
        eng::Stage::get().replaceScene(eng::moveInLeft(1.0f, level_screen::createScene()));
    }
    if (video->boundingBox().containsPoint(at)) watchRewardedVideo();
    // The touch is claimed even when it hits none of the buttons.
    return true;
}

// The host asks whether to quit; the menu itself stays as it is.
void HelloWorld::onBackKey() {
    AdmobHelper::exitDialog();
}
