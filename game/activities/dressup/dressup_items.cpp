// Applying a tapped item: the category's layer takes the item's image, the shared count of applied
// items may ask the host for a full-screen advert, and a celebration plays where the item went.
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/fx/particle_system.h"
#include "game/activities/dressup/dressup_playarea.h"
#include "game/app/game_state.h"
#include "game/bridge/admob_helper.h"
#include "game/screens/sound.h"

namespace {

constexpr float kCelebrationGate = 1.0f;
// Above every outfit layer, below the settings panel.
constexpr int kCelebrationZ = 25;

struct Celebration {
    const char* logLine;
    const char* sound;
    const char* effect;
};
constexpr Celebration kCelebrations[] = {
    {"case1", "pretty.mp3", "like.plist"},
    {"case2", "ohwow.mp3", "ToolCompleteParticle.plist"},
    {"case3", "Perfect.mp3", "dress.plist"},
};

}  // namespace

void Dressup_playarea::applyItem(Outfit c, int n) {
    const OutfitCategory& row = category(c);
    OutfitState& state = outfit(c);
    state.choice = n;
    if (state.layer) {
        // Whole screen points, where the layer's centre is.
        celebration_x = static_cast<int>(state.layer->position().x);
        celebration_y = static_cast<int>(state.layer->position().y);
    }
    // The count is shared with the makeup activity; only an exact match asks for an advert.
    if (FullScreen_ad == row.advertThreshold) {
        FullScreen_ad = 0;
        AdmobHelper::AppLovin_FullAd();
    }
    ++FullScreen_ad;
    playSound("texture_change.mp3");
    // The layer keeps its rectangle: every item of a category is drawn at its default's size.
    if (state.layer) state.layer->setTexture(itemImage(row.useImage, n));
    finel_particle(0.1f);
}

void Dressup_playarea::finel_particle(float) {
    closeTouchGate();
    reopenTouchGateAfter(kCelebrationGate);
    const Celebration& pick = kCelebrations[eng::Random::shared().next() % 3];
    eng::log("%s", pick.logLine);
    playSound(pick.sound);
    auto made = eng::ParticleSystem::create(pick.effect);
    celebration = made.get();
    if (!made) return;
    made->setName("celebration");
    made->setPosition(static_cast<float>(celebration_x), static_cast<float>(celebration_y));
    made->setScale(sx, sy);
    addChild(std::move(made), kCelebrationZ);
}
