#include "game/screens/rate_us_popup_screen.h"

#include "engine/stage/stage.h"
#include "game/app/game_state.h"
#include "game/bridge/admob_helper.h"
#include "game/screens/button_menu.h"
#include "game/screens/hello_world.h"
#include "game/screens/level_screen.h"
#include "game/screens/pulse.h"
#include "game/screens/sound.h"

namespace {

constexpr int kBlockerTag = 1000;
constexpr int kRateTag = 2000;
constexpr int kCancelTag = 3000;
constexpr eng::Vec2 kHiddenAt{2000, 2000};

}  // namespace

bool Rate_Us_Popup_screen::init() {
    if (!Screen::init()) return false;
    setName("rate_us_popup");
    // The hub closed the gate when its button was pressed.
    openTouchGate();
    setKeypadEnabled(true);
    storeCanvas();

    ButtonInMenu blocker = addButtonInMenu(
        *this, "background", "level_Background.png",
        [this](eng::ImageButton* sender) { Button_TouchMethod(sender); }, canvas(384, 512), 0, kBlockerTag);
    background = blocker.button;
    background_menu = blocker.menu;
    if (background) {
        background->setName("background");
        background->setScale(sx, sy);
    }

    board = addImage("board", "rate_popup.png", {384, 512});

    title = addImage("title", "rate_title.png", {384.998f, 598.8574f});

    ButtonInMenu rate = addButtonInMenu(
        *this, "rate", "rateus_button.png", [this](eng::ImageButton* sender) { rate_TouchMethod(sender); },
        canvas(293.1439f, 391.1984f), 0, kRateTag);
    rate_button = rate.button;
    rate_menu = rate.menu;
    if (rate_button) {
        rate_button->setScale(0.9f * sx, 0.9f * sy);
        rate_button->runAction(pulse(0.85f, 0.8f, 0.9f, 0.8f));
    }

    ButtonInMenu cancel = addButtonInMenu(
        *this, "cancel", "cancel.png", [this](eng::ImageButton* sender) { cancel_TouchMethod(sender); },
        canvas(481.8356f, 391.1984f), 0, kCancelTag);
    cancel_button = cancel.button;
    cancel_menu = cancel.menu;
    if (cancel_button) {
        cancel_menu->setScale(sx, sy);
        cancel_button->setScale(0.9f * sx, 0.9f * sy);
    }

    registerTouchListener();
    return true;
}

// The rating page is only asked for; the unlock does not wait for the player to rate.
void Rate_Us_Popup_screen::rate_TouchMethod(eng::Node*) {
    playSound("level_viewtap.mp3");
    AdmobHelper::rateUs();
    storeSet(store_key::chack_lock_level, 2);
    get_rateus_item = 2;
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
    for (eng::Node* node : {static_cast<eng::Node*>(background_menu), static_cast<eng::Node*>(board),
                            static_cast<eng::Node*>(title), static_cast<eng::Node*>(rate_menu),
                            static_cast<eng::Node*>(cancel_menu)})
        if (node) node->setPosition(away);
}

// Shown or hidden, every popup over the hub hears the back key with the hub; the hub leaves once.
void Rate_Us_Popup_screen::onBackKey() {
    if (auto* hub = dynamic_cast<level_screen*>(parent())) {
        hub->backToMainMenu();
        return;
    }
    eng::Stage::get().replaceScene(HelloWorld::createScene());
}
