#pragma once

#include <string>
#include <vector>

#include "engine/core/node.h"

// What a child can tap on an activity's screen: each button, arrow and thumbnail must be hit alone.
namespace test {

// The screen's own buttons, arrows and thumbnails (children named "*_button" or "*_thumb_N") that
// show now: visible, not transparent, their box reaching into the canvas.
std::vector<const eng::Node*> shownTapTargets(const eng::Node& screen);

// "a and b" for every two targets whose boxes share a point (edges included, as a tap's test is).
std::vector<std::string> sharedPoints(const std::vector<const eng::Node*>& targets);

}  // namespace test
