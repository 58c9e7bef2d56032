/*
 * Walks a scene tree and lists what a random player could press, with a canvas box and a weight
 * for each find. The walk is depth first: a node is added before its children, and each call hands
 * down whether the nearest menu above is enabled. Callers can therefore read the list backwards to
 * meet later siblings and deeper nodes first.
 */
#include "desktop/monkey_targets.h"

#include <algorithm>
#include <cstring>

#include "engine/core/menu.h"
#include "engine/core/node.h"
#include "engine/stage/stage.h"

namespace desktop {

namespace {

// Parts of a name that say "press me".
constexpr const char* kPressable[] = {"button", "thumb", "tool", "arrow", "lock", "menu", "penal", "item"};

// The match is case-sensitive and may sit anywhere in the name: "toolbox" passes through "tool",
// "Button" does not.
bool pressable(const std::string& name) {
    return std::any_of(std::begin(kPressable), std::end(kPressable),
                       [&](const char* part) { return name.find(part) != std::string::npos; });
}

// The box of the node's content on the canvas.
eng::Rect canvasBox(const eng::Node& node) {
    const eng::Rect local = node.boundingBox();
    const eng::Node* parent = node.parent();
    if (!parent) return local;
    const eng::Vec2 corners[] = {parent->convertToWorldSpace({local.minX(), local.minY()}),
                                 parent->convertToWorldSpace({local.maxX(), local.minY()}),
                                 parent->convertToWorldSpace({local.minX(), local.maxY()}),
                                 parent->convertToWorldSpace({local.maxX(), local.maxY()})};
    // A rotated parent can put the smallest x or y on any corner, so all four are compared to get
    // the upright rectangle around them.
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const eng::Vec2& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

void collect(eng::Node& node, bool menuEnabled, std::vector<MonkeyTarget>& out) {
    // Leaves out the whole subtree, since the children are reached only from here.
    if (!node.isVisible()) return;
    const bool isButton = std::strcmp(node.className(), "ImageButton") == 0;
    const bool isImage = std::strcmp(node.className(), "Sprite") == 0;
    if ((isButton && menuEnabled) || (isImage && !node.name().empty())) {
        const eng::Size canvas = eng::Stage::canvasSize();
        const eng::Rect box = canvasBox(node);
        const bool onCanvas =
            box.midX() >= 0 && box.midX() <= canvas.width && box.midY() >= 0 && box.midY() <= canvas.height;
        // On a 768 by 1024 canvas the limit is about 314573 square units: 500 by 600 passes, 600
        // by 600 does not.
        const bool small = box.size.width * box.size.height < 0.4f * canvas.width * canvas.height;
        if (onCanvas && small && box.size.width > 2 && box.size.height > 2) {
            const bool enabledButton = isButton && static_cast<eng::ImageButton&>(node).isEnabled();
            // A disabled button in an enabled menu is still listed, but weighs 3 or 1 by its name.
            out.push_back({node.name(), box, enabledButton ? 4 : pressable(node.name()) ? 3 : 1});
        }
    }
    const auto* menu = dynamic_cast<const eng::Menu*>(&node);
    // A menu's own state replaces the inherited one; it is not combined with it.
    for (eng::Node* child : node.children()) collect(*child, menu ? menu->isEnabled() : menuEnabled, out);
}

}  // namespace

std::vector<MonkeyTarget> findMonkeyTargets(eng::Node& scene) {
    std::vector<MonkeyTarget> targets;
    // Starting from false keeps out buttons that have no menu above them.
    collect(scene, false, targets);
    return targets;
}

}  // namespace desktop
