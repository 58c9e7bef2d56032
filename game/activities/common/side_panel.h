#pragma once

// The item panel's frame that makeup and dress-up share: the side panel, its next and back arrows and
// the page counter. Opening a category slides the panel and the arrows in; the arrows swap on every
// tap and the shown category's thumbnails turn only when the counter becomes exactly 1 (forward) or 0
// (back), so quick double taps count without turning twice. Each activity gives its layout row.

#include "engine/core/geometry.h"
#include "engine/core/sprite.h"
#include "game/activities/common/thumbnails.h"

namespace item_panel {

// One activity's points (canvas units), times and sounds for the panel and its arrows.
struct PanelLayout {
    eng::Vec2 panelAt;       // the side panel once a category opens
    float nextX;             // the next arrow's X once a category opens; its Y comes with the category
    eng::Vec2 backParked;    // the back arrow on page 0
    eng::Vec2 nextParked;    // the next arrow after a forward turn
    eng::Vec2 backShown;     // the back arrow after a forward turn
    eng::Vec2 nextReturned;  // the next arrow after a back turn
    float slideSeconds;      // of the panel and both arrows
    const char* forwardSound;
    const char* backSound;
};

// True when the node is there and its box holds the point (the screen's space).
bool hit(const eng::Node* node, eng::Vec2 at);

class SidePanel {
  public:
    SidePanel() = default;
    // The nodes may be null (an image that failed to load); the panel works without them.
    SidePanel(const PanelLayout& layout, eng::Vec2 canvasScale, eng::Sprite* panel, eng::Sprite* next,
              eng::Sprite* back);

    int page() const { return page_; }
    eng::Sprite* next() const { return next_; }
    eng::Sprite* back() const { return back_; }

    // Page 0 of a category: the panel and the next arrow come in, the back arrow leaves, the items 1 to 5
    // take the slots (items 6 to 10 are parked already).
    void open(Thumbnails& items, const Roads& roads, float nextY);
    // The arrows' taps; shown and roads are those of the category shown, null before the first opens.
    void turnForward(Thumbnails* shown = nullptr, const Roads* roads = nullptr);
    void turnBack(Thumbnails* shown = nullptr, const Roads* roads = nullptr);

  private:
    void slide(eng::Node* node, eng::Vec2 to) const;

    const PanelLayout* layout_ = nullptr;
    eng::Vec2 canvasScale_{1, 1};
    eng::Sprite* panel_ = nullptr;
    eng::Sprite* next_ = nullptr;
    eng::Sprite* back_ = nullptr;
    int page_ = 0;
};

}  // namespace item_panel
