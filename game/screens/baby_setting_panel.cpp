/*
 * Supplies the main menu's style to the shared panel and its rate-us action.
 */
#include "game/screens/baby_setting_panel.h"

#include "engine/core/log.h"
#include "game/bridge/admob_helper.h"

namespace {

// Lasts 0.8 s in all, so it ends within the panel's one-second lock.
constexpr PanelFeedback kLongPulse{3, {{{0.7f, 0.3f}, {0.6f, 0.3f}, {1.0f, 0.2f}}}};
constexpr PanelFeedback kSharePulse{2, {{{0.7f, 0.2f}, {1.0f, 0.2f}}}};

// Has static lifetime because the panel keeps only a reference to it.
const PanelStyle kMainMenuPanel{
    .stack = {700, 200},
    .direction = 2,
    .settingsScale = 1.0f,
    .settingsTurns = false,
    .secondImage = "Rate-Us.png",
    .secondRole = "rate",
    .shareTapsTwice = true,
    .feedback = {{{}, {}, kLongPulse, kLongPulse, kSharePulse, kLongPulse}},
};

}  // namespace

Baby_setting_panel::Baby_setting_panel() : SettingsPanel(kMainMenuPanel) {}

void Baby_setting_panel::onSecondButton() {
    eng::log("RATE US");
    AdmobHelper::rateUs();
}
