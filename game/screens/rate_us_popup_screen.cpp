#include "game/screens/rate_us_popup_screen.h"

#include "engine/stage/stage.h"
#include "game/app/button_menu.h"
#include "game/app/game_state.h"
#include "game/app/pulse.h"
#include "game/app/sound.h"
#include "game/bridge/admob_helper.h"
#include "game/screens/hello_world.h"
#include "game/screens/level_screen.h"

namespace {

using Press = void (Rate_Us_Popup_screen::*)(eng::Node*);
using Popup = Rate_Us_Popup_screen;

// One node of the popup, in creation order, all at z-order 0. A row with a press handler is an image
// button alone in its menu (named "<name>_button", "<name>_menu"); the others are plain images.
struct Row {
    const char* name;
    const char* file;
    eng::Vec2 at;
    float scale;             // of (sx, sy)
    bool menuFollowsCanvas;  // the menu itself is scaled (sx, sy) too
    int tag;
    Pulse pulse;
    Press onPress;
    eng::Sprite* Popup::*image;
    eng::ImageButton* Popup::*button;
    eng::Menu* Popup::*menu;
};

constexpr eng::Vec2 kHiddenAt{2000, 2000};

}  // namespace

bool Rate_Us_Popup_screen::init() {
    if (!Screen::init()) return false;
    setName("rate_us_popup");
    // The hub closed the gate when its button was pressed.
    openTouchGate();
    setKeypadEnabled(true);
    storeCanvas();

    // The blocker swallows every touch that reaches it, so the hub underneath gets none.
    // clang-format off
    static constexpr Row kRows[] = {
        // name        image                   at                        scale  menu   tag   pulse
        {"background", "level_Background.png", {384, 512},               1,     false, 1000, {},
         &Popup::Button_TouchMethod, nullptr, &Popup::background, &Popup::background_menu},
        {"board",      "rate_popup.png",       {384, 512},               1,     false, 0,    {},
         nullptr, &Popup::board, nullptr, nullptr},
        {"title",      "rate_title.png",       {384.998f, 598.8574f},    1,     false, 0,    {},
         nullptr, &Popup::title, nullptr, nullptr},
        {"rate",       "rateus_button.png",    {293.1439f, 391.1984f},   0.9f,  false, 2000, {0.85f, 0.8f, 0.9f, 0.8f},
         &Popup::rate_TouchMethod, nullptr, &Popup::rate_button, &Popup::rate_menu},
        {"cancel",     "cancel.png",           {481.8356f, 391.1984f},   0.9f,  true,  3000, {},
         &Popup::cancel_TouchMethod, nullptr, &Popup::cancel_button, &Popup::cancel_menu},
    };
    // clang-format on
    for (const Row& row : kRows) {
        if (!row.onPress) {
            this->*row.image = addImage(row.name, row.file, row.at);
            placed_.push_back(this->*row.image);
            continue;
        }
        const Press onPress = row.onPress;
        ButtonInMenu made = addButtonInMenu(
            *this, row.name, row.file,
            [this, onPress](eng::ImageButton* sender) { (this->*onPress)(sender); },
            canvas(row.at.x, row.at.y), 0, row.tag);
        this->*row.button = made.button;
        this->*row.menu = made.menu;
        if (!made.button) continue;
        placed_.push_back(made.menu);
        made.button->setScale(row.scale * sx, row.scale * sy);
        if (row.menuFollowsCanvas) made.menu->setScale(sx, sy);
        startPulse(made.button, row.pulse);
    }
    // The blocker is the popup's background field; dumps show it by that name.
    if (background) background->setName("background");

    registerTouchListener();
    return true;
}

// The rating page is only asked for; the unlock does not wait for the player to rate.
void Rate_Us_Popup_screen::rate_TouchMethod(eng::Node*) {
    playSound("level_viewtap.mp3");
    AdmobHelper::rateUs();
    storeSet(store_key::chack_lock_level, 2);
    game_state.get_rateus_item = 2;
    hide();
}

void Rate_Us_Popup_screen::cancel_TouchMethod(eng::Node*) {
    playSound("level_viewtap.mp3");
    hide();
}

void Rate_Us_Popup_screen::Button_TouchMethod(eng::Node*) {}

// The layer stays in the hub with nothing visible or pressable left on the canvas.
void Rate_Us_Popup_screen::hide() {
    const eng::Vec2 away = canvas(kHiddenAt.x, kHiddenAt.y);
    for (eng::Node* node : placed_) node->setPosition(away);
    stopActionsOfTree();
}

// Shown or hidden, every popup over the hub hears the back key with the hub; the hub leaves once.
void Rate_Us_Popup_screen::onBackKey() {
    if (auto* hub = dynamic_cast<level_screen*>(parent())) {
        hub->backToMainMenu();
        return;
    }
    eng::Stage::get().replaceScene(HelloWorld::createScene());
}
