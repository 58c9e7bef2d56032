#pragma once

#include <memory>

#include "game/app/settings_panel.h"

// The activities' settings panel, in the top left: it folds out to the right, its settings button
// turns half a turn, and its second button leads back to the activity hub.
class Setting_Playarea : public SettingsPanel {
  public:
    Setting_Playarea();
    static std::unique_ptr<Setting_Playarea> create() { return eng::make<Setting_Playarea>(); }
    const char* className() const override { return "Setting_Playarea"; }

    // One-shot timer target: back to the hub with a backwards page turn.
    void goto_levelScreen(float dt);

  protected:
    void onSecondButton() override;
};
