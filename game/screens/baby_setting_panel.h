#pragma once

#include <memory>

#include "game/app/settings_panel.h"

// The main menu's settings panel, in the lower right: it folds out upwards, its settings button does
// not turn, its second button rates the game, and every button shrinks and grows when pressed.
class Baby_setting_panel : public SettingsPanel {
  public:
    Baby_setting_panel();
    static std::unique_ptr<Baby_setting_panel> create() { return eng::make<Baby_setting_panel>(); }
    const char* className() const override { return "Baby_setting_panel"; }

  protected:
    // Opens the host's rating page; the dress-up lock is left alone.
    void onSecondButton() override;
};
