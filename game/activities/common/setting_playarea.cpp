#include "game/activities/common/setting_playarea.h"

#include "game/app/hub.h"

namespace {

constexpr PanelFeedback kMenuPulse{2, {{{0.6f, 0.2f}, {1.0f, 0.2f}}}};

const PanelStyle kActivityPanel{
    .stack = {60, 960},
    .direction = 3,
    .settingsScale = 0.9f,
    .settingsTurns = true,
    .secondImage = "Menu-Button.png",
    .secondRole = "menu",
    .shareTapsTwice = false,
    .feedback = {{{}, {}, kMenuPulse, {}, {}, {}}},
};

// The button's own squeeze shows before the page starts to turn.
constexpr float kLeaveAfter = 0.5f;
constexpr float kPageTurn = 2.0f;

}  // namespace

Setting_Playarea::Setting_Playarea() : SettingsPanel(kActivityPanel) {}

void Setting_Playarea::onSecondButton() {
    scheduleOnce("goto_levelScreen", kLeaveAfter, [this](float dt) { goto_levelScreen(dt); });
}

void Setting_Playarea::goto_levelScreen(float) {
    turnBackToHub(kPageTurn);
}
