#include "engine/core/menu.h"

#include <algorithm>

#include "engine/core/node_host.h"
#include "engine/input/touch_listener.h"

namespace eng {

Menu::Menu() {
    ignoreAnchor_ = true;
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(NodeHost::canvasSize());
}

std::unique_ptr<Menu> Menu::createWith(std::unique_ptr<ImageButton> button) {
    auto menu = create();
    if (menu && button) {
        button->setPosition(0, 0);
        menu->addChild(std::move(button));
    }
    return menu;
}

bool Menu::init() {
    auto listener = std::make_unique<TouchListener>();
    listener->swallowTouches = true;
    listener->onBegan = [this](const Touch& t) {
        if (!isRunning() || !enabled_ || !isVisibleInTree()) return false;
        selected_ = buttonAt(t.location);
        if (!selected_) return false;
        selected_->select();
        return true;
    };
    listener->onMoved = [this](const Touch& t) {
        ImageButton* pressed = pressedButton();
        if (!pressed) return;
        if (buttonAt(t.location) == pressed)
            pressed->select();
        else
            pressed->unselect();
    };
    listener->onEnded = [this](const Touch& t) {
        ImageButton* pressed = pressedButton();
        selected_ = nullptr;
        if (!pressed) return;
        pressed->unselect();
        if (buttonAt(t.location) == pressed) pressed->activate();
    };
    addTouchListener(std::move(listener));
    return true;
}

// The pressed button, when it is still one of this menu's children (it may have been removed since).
ImageButton* Menu::pressedButton() const {
    const auto& kids = children();
    if (!selected_ || std::find(kids.begin(), kids.end(), selected_) == kids.end()) return nullptr;
    return selected_;
}

ImageButton* Menu::buttonAt(Vec2 world) const {
    const Vec2 local = convertToNodeSpace(world);
    const auto& kids = children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        auto* button = dynamic_cast<ImageButton*>(*it);
        if (button && button->isVisible() && button->isEnabled() &&
            button->boundingBox().containsPoint(local))
            return button;
    }
    return nullptr;
}

}  // namespace eng
