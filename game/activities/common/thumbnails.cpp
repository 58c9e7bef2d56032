/*
 * Creates a category's thumbnails as children of the screen and moves them by item number, at once
 * or by a timed slide. Canvas points are multiplied by the canvas scale on the way to a node. The
 * list holds plain pointers to nodes the screen owns, so it must not be used after they are gone.
 */
#include "game/activities/common/thumbnails.h"

#include "engine/actions/actions.h"

namespace item_panel {

std::string itemFile(std::string_view pattern, int n) {
    std::string file(pattern);
    // "Lip %d_Penal.png" with 3 gives "Lip 3_Penal.png"; only the first %d is replaced, and a
    // pattern without one comes back unchanged.
    if (const auto at = file.find("%d"); at != std::string::npos) file.replace(at, 2, std::to_string(n));
    return file;
}

void slideTo(eng::Node& node, eng::Vec2 scale, eng::Vec2 target, float seconds) {
    node.stopAllActions();
    node.runAction(eng::MoveTo::create(seconds, {target.x * scale.x, target.y * scale.y}));
}

Thumbnails::Thumbnails(eng::Node& screen, eng::Vec2 canvasScale, std::string_view category,
                       std::string_view pattern, int count, float scale, int z)
    : canvasScale_(canvasScale) {
    items_.reserve(static_cast<std::size_t>(count));
    for (int n = 1; n <= count; ++n) {
        eng::Sprite* thumb = screen.addChild(eng::Sprite::create(itemFile(pattern, n)), z);
        if (thumb) {
            thumb->setName(std::string(category) + "_thumb_" + std::to_string(n));
            thumb->setScale(scale * canvasScale.x, scale * canvasScale.y);
        }
        // A null is stored as well, which keeps item n at index n - 1.
        items_.push_back(thumb);
    }
}

Thumbnails Thumbnails::resting(eng::Node& screen, eng::Vec2 canvasScale, const Category& category, int count,
                               float scale) {
    Thumbnails items(screen, canvasScale, category.field, category.thumbImage, count, scale);
    items.place(1, kParkX, category.restingYs);
    return items;
}

eng::Sprite* Thumbnails::item(int n) const {
    if (n < 1 || n > count()) return nullptr;
    return items_[static_cast<std::size_t>(n - 1)];
}

void Thumbnails::place(int first, float x, std::span<const float> ys) {
    for (std::size_t i = 0; i < ys.size(); ++i) {
        eng::Sprite* thumb = item(first + static_cast<int>(i));
        if (!thumb) continue;
        thumb->stopAllActions();
        thumb->setPosition(x * canvasScale_.x, ys[i] * canvasScale_.y);
    }
}

void Thumbnails::slide(int first, float x, std::span<const float> ys, float seconds) {
    for (std::size_t i = 0; i < ys.size(); ++i) {
        // With first 6, five Ys and eight items, items 6 to 8 move, while 9 and 10 come back null
        // and are skipped.
        eng::Sprite* thumb = item(first + static_cast<int>(i));
        if (thumb) slideTo(*thumb, canvasScale_, {x, ys[i]}, seconds);
    }
}

}  // namespace item_panel
