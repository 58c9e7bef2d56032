// Applying a tapped item: the category's layer takes the item's image, the shared count of applied
// items may ask the host for a full-screen advert, and a celebration plays where the item went.
#include "game/activities/common/celebration.h"
#include "game/activities/common/item_application.h"
#include "game/activities/dressup/dressup_playarea.h"

namespace {

constexpr float kCelebrationGate = 1.0f;
// Above every outfit layer, below the settings panel.
constexpr int kCelebrationZ = 25;

}  // namespace

void Dressup_playarea::applyItem(Outfit c, int n) {
    const OutfitCategory& row = category(c);
    OutfitState& state = outfit(c);
    state.choice = n;
    if (!state.layer) return;
    // Whole screen points, where the layer's centre is.
    celebration_x = static_cast<int>(state.layer->position().x);
    celebration_y = static_cast<int>(state.layer->position().y);
    item_panel::putOn(*state.layer, row.panel.useImage, n, row.advertThreshold);
    finel_particle();
}

void Dressup_playarea::finel_particle() {
    closeTouchGate();
    reopenTouchGateAfter(kCelebrationGate);
    item_panel::celebrate(*this, {static_cast<float>(celebration_x), static_cast<float>(celebration_y)},
                          {sx, sy}, kCelebrationZ);
}
