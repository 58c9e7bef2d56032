#pragma once

#include "engine/audio/audio.h"
#include "engine/stage/stage.h"

// One play of a sound effect at pitch 1, pan 0, gain 1.
inline void playSound(const char* file) {
    eng::Stage::get().audio().playEffect(file);
}
