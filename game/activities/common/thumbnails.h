#pragma once

// The item panel the makeup and dress-up activities share: a category's thumbnails, numbered from 1,
// that wait at parking points off the right edge and slide in and out of the panel's five slots.
//
// How a screen uses it:
//   lips = Thumbnails(*this, {sx, sy}, "lips", "Lip %d_Penal.png", 10, 0.5f);  // named lips_thumb_1..10
//   lips.place(1, kParkX, kLipsRestingYs);        // all ten at once, at X = 1500
//   lips = Thumbnails::resting(*this, {sx, sy}, lipsRow, 10, 0.5f);  // both from a Category row
//   lips.slide(1, kSlotX, roads.openYs);          // items 1 to 5 into the slots in 0.8 s
//   lips.slide(6, kSlotX, Ys(915, 810));          // items 6 and 7 (as many Ys as given, up to count)
//   lips.open(roads); lips.turnForward(roads); lips.turnBack(roads);  // a category's Roads table row
//   lips.forEachTouched(p, [&](int n) { ... });   // every thumbnail whose box holds p, in item order
// Positions are canvas units, placed at (X · sx, Y · sy) like everything else on the canvas.

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/core/sprite.h"

namespace item_panel {

inline constexpr float kParkX = 1500;  // off the right edge
inline constexpr float kSlotX = 715;   // the panel's column of slots
inline constexpr float kSlideSeconds = 0.8f;

// A list of canvas Ys for items in order, up to ten, as long as the table gives it.
class Ys {
  public:
    template <class... Y>
    constexpr Ys(Y... ys) : ys_{static_cast<float>(ys)...}, size_(sizeof...(Y)) {
        static_assert(sizeof...(Y) <= 10);
    }
    constexpr operator std::span<const float>() const { return {ys_.data(), size_}; }

  private:
    std::array<float, 10> ys_{};
    std::size_t size_;
};

// Where one category's thumbnails go as its panel opens and pages: the slots are at kSlotX, the
// parking points at kParkX unless backOutX says otherwise.
struct Roads {
    Ys openYs;        // items 1 to 5 into the slots when the category opens
    Ys forwardInYs;   // items 6 to 10 into the slots when the panel turns to page 1
    Ys forwardOutYs;  // items 1 to 5 parked as it does
    Ys backInYs;      // items 1 to 5 into the slots when the panel turns back to page 0
    Ys backOutYs;     // items 6 to 10 parked as it does
    float backOutX = kParkX;
};

// What the item panel knows of one category, the same in both activities: the name of its nodes, its
// images (%d: the item number, in decimal) and where its thumbnails wait and go.
struct Category {
    const char* field;  // names the nodes: <field>_button, <field>_layer, <field>_thumb_N
    const char* buttonImage;
    const char* thumbImage;
    const char* useImage;
    Ys restingYs;  // thumbnails at X = kParkX when the scene is built
    Roads roads;   // into the panel's slots and out to the parking points
};

// File name of item n: the pattern with its %d replaced by n (decimal, no leading zeros).
std::string itemFile(std::string_view pattern, int n);

// A straight linear move to a canvas point. A move still running on the node is stopped first, so a
// thumbnail or arrow sent on before it arrived ends on its new target rather than beside it.
void slideTo(eng::Node& node, eng::Vec2 scale, eng::Vec2 target, float seconds);

class Thumbnails {
  public:
    Thumbnails() = default;
    // Items 1 to count from the pattern, scaled (scale · sx, scale · sy), added to the screen at z-order
    // z in item order and named "<category>_thumb_<n>". An image that fails to load leaves a gap
    // (item(n) null); everything else works without it.
    Thumbnails(eng::Node& screen, eng::Vec2 canvasScale, std::string_view category, std::string_view pattern,
               int count, float scale, int z = 0);

    // Items 1 to count of the category at their resting points, where each later slides in from.
    static Thumbnails resting(eng::Node& screen, eng::Vec2 canvasScale, const Category& category, int count,
                              float scale);

    int count() const { return static_cast<int>(items_.size()); }
    // Item n (1-based), or null.
    eng::Sprite* item(int n) const;

    // Items first, first + 1, … get Y ys[0], ys[1], … at X x: at once (place) or by a straight move
    // (slide). Either way a move still running on the item is stopped first. Items beyond count are
    // skipped, so the blusher's eight share the tables of ten.
    void place(int first, float x, std::span<const float> ys);
    void slide(int first, float x, std::span<const float> ys, float seconds = kSlideSeconds);

    // The roads of a category: opening, turning to page 1, turning back to page 0.
    void open(const Roads& roads) { slide(1, kSlotX, roads.openYs); }
    void turnForward(const Roads& roads) {
        slide(6, kSlotX, roads.forwardInYs);
        slide(1, kParkX, roads.forwardOutYs);
    }
    void turnBack(const Roads& roads) {
        slide(1, kSlotX, roads.backInYs);
        slide(6, roads.backOutX, roads.backOutYs);
    }

    // Calls apply(n) for every item whose bounding box holds p (the screen's space), in item order.
    template <class Apply>
    void forEachTouched(eng::Vec2 p, Apply&& apply) const {
        for (int n = 1; n <= count(); ++n) {
            if (eng::Sprite* s = item(n); s && s->boundingBox().containsPoint(p)) apply(n);
        }
    }

  private:
    eng::Vec2 canvasScale_{1, 1};
    std::vector<eng::Sprite*> items_;
};

}  // namespace item_panel
