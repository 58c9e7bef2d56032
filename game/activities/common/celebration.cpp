/*
 * One random draw picks a table row whose log text, sound and particle file are used together, so
 * they always match.
 */
#include "game/activities/common/celebration.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/app/sound.h"

namespace item_panel {

namespace {

struct Pick {
    const char* log;
    const char* sound;
    const char* particles;
};

constexpr Pick kPicks[] = {
    {"case1", "pretty.mp3", "like.plist"},
    {"case2", "ohwow.mp3", "ToolCompleteParticle.plist"},
    {"case3", "Perfect.mp3", "dress.plist"},
};

}  // namespace

eng::ParticleSystem* celebrate(eng::Node& screen, eng::Vec2 position, eng::Vec2 scale, int z) {
    // The 3 must equal the row count of kPicks: a draw of 7 gives row 1, "case2", and a fourth row
    // would never be picked.
    const Pick& pick = kPicks[eng::Random::shared().next() % 3];
    eng::log("%s", pick.log);
    playSound(pick.sound);
    auto effect = eng::ParticleSystem::create(pick.particles);
    if (!effect) return nullptr;
    effect->setName("celebration");
    effect->setPosition(position);
    effect->setScale(scale.x, scale.y);
    // The move gives up the local pointer, so the effect is set up before it.
    return screen.addChild(std::move(effect), z);
}

}  // namespace item_panel
