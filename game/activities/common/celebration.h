#pragma once

// The celebration after every applied item (finel_particle) in the makeup and dress-up activities:
// one of three sound and particle pairs, drawn from the engine's random source (seedable, so a run
// with a fixed seed repeats its picks). The screen closes its touch gate itself (0.7 s in makeup,
// 1 s in dress-up), then:
//   celebration = item_panel::celebrate(*this, {358 * sx, 560 * sy}, {sx, sy}, 5);
// Earlier effects stay where they are and end by themselves.

#include "engine/core/geometry.h"
#include "engine/fx/particle_system.h"

namespace item_panel {

// Logs "case1", "case2" or "case3", plays its sound and adds its effect, named "celebration", to the
// screen at position (screen points) with the given scale and z-order. Returns the effect, or null
// when its description cannot be read (the sound has played all the same).
eng::ParticleSystem* celebrate(eng::Node& screen, eng::Vec2 position, eng::Vec2 scale, int z);

}  // namespace item_panel
