#pragma once

#include "game/activities/common/hint_hand.h"

class spa_screen_playarea;

// What the hint hand shows in the spa: the tool of the current step (or the panel's arrow that brings
// it on the screen) and the drag that does the step with it; once the treatment is done, the way on
// to the next room through the settings panel. Progress is a step done or a tool picked up.
hint::Source spaHints(spa_screen_playarea& spa);
