#pragma once

#include <memory>
#include <vector>

#include "engine/core/menu.h"
#include "engine/core/scene.h"
#include "engine/core/sprite.h"
#include "game/app/screen.h"

// The popup over the hub that stands before the locked dress-up activity: rating the game unlocks it
// for good, cancelling just hides the popup.
class Rate_Us_Popup_screen : public Screen {
  public:
    static std::unique_ptr<Rate_Us_Popup_screen> create() { return eng::make<Rate_Us_Popup_screen>(); }
    bool init() override;
    const char* className() const override { return "Rate_Us_Popup_screen"; }

    void rate_TouchMethod(eng::Node* sender);
    void cancel_TouchMethod(eng::Node* sender);
    // The blocker's callback: it only keeps touches from the hub.
    void Button_TouchMethod(eng::Node* sender);

  protected:
    void onBackKey() override;

  private:
    void hide();

    eng::ImageButton* background = nullptr;
    eng::Menu* background_menu = nullptr;
    eng::Sprite* board = nullptr;
    eng::Sprite* title = nullptr;
    eng::ImageButton* rate_button = nullptr;
    eng::Menu* rate_menu = nullptr;
    eng::ImageButton* cancel_button = nullptr;
    eng::Menu* cancel_menu = nullptr;
    // The images and menus laid on the canvas, which hiding moves away.
    std::vector<eng::Node*> placed_;
};
