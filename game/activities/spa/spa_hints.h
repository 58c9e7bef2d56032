#pragma once

#include <functional>

#include "game/activities/common/hint_hand.h"

// Where the treatment stands, as the spa keeps it: the step to do (spa::kFinished once all are done)
// and the step whose tool is in hand (spa::kNoTool: none).
struct SpaProgress {
    std::function<int()> stepToDo;
    std::function<int()> toolInHand;
};

// What the hint hand shows in the spa: the tool of the current step (or the panel's arrow that brings
// it on the screen) and the drag that does the step with it; once the treatment is done, the way on
// to the next room through the settings panel. Progress is a step done or a tool picked up.
hint::Source spaHints(eng::Node& spa, SpaProgress progress);
