#pragma once

#include "engine/core/geometry.h"
#include "engine/input/event_dispatcher.h"

namespace eng {

// One trace line of kind "input" per touch or key that the platform hands to the stage, so a run can
// be checked against what the player did: "touch down 384.00 512.00", "key back".
void traceTouch(TouchPhase phase, Vec2 canvas);
void traceKey(KeyCode key);

}  // namespace eng
