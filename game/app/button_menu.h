#pragma once

#include <string>

#include "engine/core/menu.h"
#include "engine/core/node.h"

// An image button (same image for both faces) alone in its own menu, the menu added to parent at z.
// The button and its menu are named "<role>_button" and "<role>_menu". Null when the button cannot be
// made; the menu is then not added either.
struct ButtonInMenu {
    eng::ImageButton* button = nullptr;
    eng::Menu* menu = nullptr;
};

ButtonInMenu addButtonInMenu(eng::Node& parent, const std::string& role, const std::string& image,
                             eng::ButtonCallback callback, eng::Vec2 position, int z = 0, int tag = -1);
