/*
 * Turns what the hint hand shows into finger input for the tests. watchHint steps the harness and
 * records the hand's position while it presses, and replay sends those points back as one touch.
 * boxOnScreen gives tests a node's box in world space, to compare with the recorded points.
 */
#include "tests/game/hint_player.h"

#include <cmath>

#include "engine/core/scene.h"

namespace test {

hint::HintHand* hand(const Harness& h) {
    return dynamic_cast<hint::HintHand*>(h.find("hint_hand"));
}

eng::Rect boxOnScreen(const Harness& h, const std::string& name) {
    const eng::Node* node = h.find(name);
    if (!node) return {};
    const eng::Rect box = node->boundingBox();
    const eng::Node* parent = node->parent();
    if (!parent) return box;
    // Two opposite corners are converted and then sorted with min and abs, so the size stays
    // positive even if a parent mirrors its children.
    const eng::Vec2 a = parent->convertToWorldSpace(box.origin);
    const eng::Vec2 b = parent->convertToWorldSpace({box.maxX(), box.maxY()});
    return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

HintDrag watchHint(Harness& h, double seconds) {
    HintDrag drag;
    const int frames = static_cast<int>(std::lround(seconds * 60));
    int f = 0;
    for (; f < frames; ++f) {
        const hint::HintHand* shown = hand(h);
        // Leaves before running another frame, so the first pressed position is the first one
        // recorded.
        if (shown && shown->pressing()) break;
        h.frames(1);
    }
    // f carries on from the wait, so the whole watch ends by 30 s after the longest wait, even if
    // the hand never lets go. If the wait ran out, the first check breaks and the drag stays
    // empty.
    while (f++ < frames + 60 * 30) {
        const hint::HintHand* shown = hand(h);
        if (!shown || !shown->pressing()) break;
        drag.points.push_back(shown->position());
        h.frames(1);
    }
    return drag;
}

void replay(Harness& h, const HintDrag& drag) {
    if (drag.points.empty()) return;
    h.down(drag.points.front().x, drag.points.front().y);
    for (std::size_t i = 1; i < drag.points.size(); ++i) h.move(drag.points[i].x, drag.points[i].y);
    h.up(drag.points.back().x, drag.points.back().y);
}

}  // namespace test
