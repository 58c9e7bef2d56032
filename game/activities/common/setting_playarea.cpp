#include "game/activities/common/setting_playarea.h"

#include "engine/stage/stage.h"
#include "game/app/entry_images.h"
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

// The hub's images decode meanwhile, where they can.
void Setting_Playarea::onSecondButton() {
    eng::Stage::get().prefetchImages(hubImages());
    scheduleOnce("goto_levelScreen", kLeaveAfter, [this](float dt) { goto_levelScreen(dt); });
}

void Setting_Playarea::goto_levelScreen(float) {
    turnBackToHub(kPageTurn);
}
