#pragma once

#include <string>
#include <vector>

#include "game/activities/common/hint_hand.h"

// What the hint hand shows in makeup and dress-up: a thumbnail of the item panel to tap, or, while
// the panel shows none, a category button that opens it. Progress is an item put on. `fields` name
// the categories' nodes (<field>_button, <field>_thumb_N) in the order the screen tests them.
hint::Source itemPanelHints(eng::Node& screen, std::vector<std::string> fields);
