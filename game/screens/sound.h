#pragma once

#include "engine/audio/audio.h"
#include "engine/stage/stage.h"

// One play of a sound effect at pitch 1, pan 0, gain 1.
inline void playSound(const char* file) {
    eng::Stage::get().audio().playEffect(file);
}

// A sound effect that plays on until all effects are stopped.
inline void playLoopingSound(const char* file) {
    eng::Stage::get().audio().playEffect(file, true);
}

inline void stopAllSounds() {
    eng::Stage::get().audio().stopAllEffects();
}
