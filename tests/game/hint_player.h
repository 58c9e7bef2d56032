#pragma once

#include <string>
#include <vector>

#include "engine/core/geometry.h"
#include "game/activities/common/hint_hand.h"
#include "tests/support/harness.h"

// Watching the hint hand as a child would, and doing what it showed.
namespace test {

// What the hand showed in one loop: the points its fingertip passed, one a frame, while pressed.
// Strokes follow each other; a stroke of one point is a tap.
struct HintDrag {
    std::vector<eng::Vec2> points;
};

// The running screen's hint hand, or null.
hint::HintHand* hand(const Harness& h);
// The box of a named node on the canvas (its centre and size as the child sees it).
eng::Rect boxOnScreen(const Harness& h, const std::string& name);

// Waits up to `seconds` for the hand to press, then follows it frame by frame through its first
// stroke. Empty when it never pressed.
HintDrag watchHint(Harness& h, double seconds);
// The child's finger does the same: down at the first point, a move a frame through the others, up.
void replay(Harness& h, const HintDrag& drag);

}  // namespace test
