#include "game/screens/language_selection.h"

#include <cstdio>
#include <string>

#include "engine/actions/actions.h"
#include "engine/core/log.h"
#include "engine/stage/stage.h"
#include "game/app/button_menu.h"
#include "game/app/game_state.h"
#include "game/app/pulse.h"
#include "game/app/sound.h"
#include "game/screens/hello_world.h"

namespace {

constexpr int kBlockerTag = 1000;
constexpr int kCloseTag = 420;
constexpr int kLanguages = 11;

// Menu positions of languages 1 to 11: three columns, four rows.
constexpr eng::Vec2 kLanguageGrid[kLanguages] = {
    {180, 740}, {380, 740}, {580, 740},  //
    {180, 570}, {380, 570}, {580, 570},  //
    {180, 400}, {380, 400}, {580, 400},  //
    {180, 240}, {380, 240},
};

// Where the popup goes when it is closed: far outside any screen.
constexpr eng::Vec2 kClosedAt{564654592, 56456456};

}  // namespace

bool LanguageSelection::init() {
    if (!Screen::init()) return false;
    setName("language_popup");
    // Like every layer that can arrive while input is off, it switches the dispatcher on itself.
    openTouchGate();
    storeCanvas();

    addBlocker();
    addCloseButton();
    addLanguageButtons();
    // It leads back to the menu, whose images are in: the hub's, named by the menu, are let go while
    // it is open. Named once its own are taken, which the menu named too.
    eng::Stage::get().prefetchImages(HelloWorld::imagesOnEntry());
    return true;
}

void LanguageSelection::addBlocker() {
    auto onPress = [this](eng::ImageButton* sender) { Button_TouchMethod(sender); };
    ButtonInMenu made =
        addButtonInMenu(*this, "background", "black_bg.png", onPress, canvas(384, 512), 0, kBlockerTag);
    background = made.button;
    background_menu = made.menu;
    if (!background) return;
    background->setName("background");
    background->setScale(sx, sy);

    // The board hangs from the blocker and slides in from the left onto its centre.
    board = background->addChild(eng::Sprite::create("popup.png"));
    if (!board) return;
    board->setName("board");
    const eng::Size size = background->contentSize();
    const eng::Vec2 centre{size.width / 2, size.height / 2};
    board->setPosition(centre.x - 500, centre.y);
    board->runAction(eng::MoveTo::create(1.0f, centre));
}

void LanguageSelection::addCloseButton() {
    auto onPress = [this](eng::ImageButton* sender) { Button_TouchMethod(sender); };
    ButtonInMenu made =
        addButtonInMenu(*this, "close", "PopUp_Close.png", onPress, canvas(-670, 860), 100, kCloseTag);
    close_button = made.button;
    close_menu = made.menu;
    if (!close_button) return;
    close_button->setScale((sx + sy) / 2);
    close_button->setAnchorPoint({0.5f, 1});
    close_button->runAction(pulse(0.9f, 1.0f, 0.8f, 1.0f));
    close_menu->setVisible(false);
    close_menu->runAction(eng::sequence(eng::MoveTo::create(1.0f, canvas(670, 860)),
                                        eng::DelayTime::create(1.0f), eng::Show::create()));
}

void LanguageSelection::addLanguageButtons() {
    const float A = (sx + sy) / 2;
    for (int i = 0; i < kLanguages; ++i) {
        char image[32];
        std::snprintf(image, sizeof image, "Language_%d.png", i + 1);
        ButtonInMenu made = addButtonInMenu(
            *this, "language", image, [this](eng::ImageButton* sender) { Button_TouchMethod(sender); },
            canvas(kLanguageGrid[i].x, kLanguageGrid[i].y), 0, i);
        language_button[i] = made.button;
        language_menu[i] = made.menu;
        if (!made.button) continue;
        made.button->setName("language_button_" + std::to_string(i + 1));
        made.menu->setName("language_menu_" + std::to_string(i + 1));
        made.button->setScale(0.6f * A);
        made.button->setVisible(false);
        made.button->runAction(eng::sequence(eng::DelayTime::create(1.0f), eng::Show::create()));
        made.button->runAction(pulse(0.5f, 1.0f, 0.6f, 1.0f));
    }
}

void LanguageSelection::Button_TouchMethod(eng::Node* sender) {
    const int tag = sender->tag();
    if (tag == kCloseTag) {
        playSound("click.mp3");
        // The popup stays a child of the main menu, out of sight and out of reach.
        setPosition(kClosedAt);
        stopActionsOfTree();
        return;
    }
    if (tag < 0 || tag >= kLanguages) return;  // the blocker
    game_state.LanguageID = tag;
    eng::log("lang_id%d", game_state.LanguageID);
    storeSet(store_key::set_language, tag + 1);
    eng::Stage::get().replaceScene(HelloWorld::createScene());
}
