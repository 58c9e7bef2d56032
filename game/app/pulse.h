#pragma once

#include <memory>

#include "engine/actions/actions.h"

// The breathing of the menus' buttons: scale to first in firstSeconds, then to second in
// secondSeconds, over and over (absolute factors on both axes).
inline std::unique_ptr<eng::RepeatForever> pulse(float first, float firstSeconds, float second,
                                                 float secondSeconds) {
    return eng::RepeatForever::create(eng::sequence(eng::ScaleTo::create(firstSeconds, first),
                                                    eng::ScaleTo::create(secondSeconds, second)));
}

// A pulse as a column of a screen's node table; a row without one leaves firstSeconds at 0.
struct Pulse {
    float first = 0, firstSeconds = 0, second = 0, secondSeconds = 0;
};

// Starts the row's pulse on node, if the row has one.
inline void startPulse(eng::Node* node, const Pulse& p) {
    if (node && p.firstSeconds > 0)
        node->runAction(pulse(p.first, p.firstSeconds, p.second, p.secondSeconds));
}
