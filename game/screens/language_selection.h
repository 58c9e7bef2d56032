#pragma once

#include <array>
#include <memory>

#include "engine/core/menu.h"
#include "engine/core/scene.h"
#include "engine/core/sprite.h"
#include "game/app/screen.h"

// The popup in which the player picks one of eleven languages for the main menu's title. A full-screen
// blocker covers the main menu, the board slides in, the language buttons appear after a second and
// the close button after two. It has no touch listener and no back key of its own.
class LanguageSelection : public Screen {
  public:
    static std::unique_ptr<LanguageSelection> create() { return eng::make<LanguageSelection>(); }
    bool init() override;
    const char* className() const override { return "LanguageSelection"; }

    // Callback of the blocker, the close button and every language button, by the sender's tag.
    void Button_TouchMethod(eng::Node* sender);

  private:
    void addBlocker();
    void addCloseButton();
    void addLanguageButtons();

    eng::ImageButton* background = nullptr;
    eng::Menu* background_menu = nullptr;
    eng::Sprite* board = nullptr;
    eng::ImageButton* close_button = nullptr;
    eng::Menu* close_menu = nullptr;
    std::array<eng::ImageButton*, 11> language_button{};
    std::array<eng::Menu*, 11> language_menu{};
};
