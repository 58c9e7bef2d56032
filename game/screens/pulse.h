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
