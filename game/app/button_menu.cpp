/*
 * Builds an image button, wraps it in a menu of its own and gives that menu to the parent,
 * returning plain pointers to both.
 */
#include "game/app/button_menu.h"

ButtonInMenu addButtonInMenu(eng::Node& parent, const std::string& role, const std::string& image,
                             eng::ButtonCallback callback, eng::Vec2 position, int z, int tag) {
    auto button = eng::ImageButton::create(image, image, std::move(callback));
    if (!button) return {};
    button->setName(role + "_button");
    button->setTag(tag);
    ButtonInMenu made;
    // Taken before the move below, which leaves the local owner empty.
    made.button = button.get();
    auto menu = eng::Menu::createWith(std::move(button));
    if (!menu) return {};
    menu->setName(role + "_menu");
    menu->setPosition(position);
    made.menu = parent.addChild(std::move(menu), z);
    return made;
}
