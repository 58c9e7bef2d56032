/*
 * Moves the item panel and its two arrows between the points of a layout and keeps the page number
 * that decides when thumbnails turn. The layout is held by address, so it must outlive the panel,
 * and one must be given before open or a turn.
 */
#include "game/activities/common/side_panel.h"

#include "game/app/sound.h"

namespace item_panel {

bool hit(const eng::Node* node, eng::Vec2 at) {
    return node && node->boundingBox().containsPoint(at);
}

SidePanel::SidePanel(const PanelLayout& layout, eng::Vec2 canvasScale, eng::Sprite* panel, eng::Sprite* next,
                     eng::Sprite* back)
    : layout_(&layout), canvasScale_(canvasScale), panel_(panel), next_(next), back_(back) {}

void SidePanel::open(Thumbnails& items, const Roads& roads, float nextY) {
    page_ = 0;
    slide(panel_, layout_->panelAt);
    slide(next_, {layout_->nextX, nextY});
    slide(back_, layout_->backParked);
    items.open(roads);
}

void SidePanel::turnForward(Thumbnails* shown, const Roads* roads) {
    slide(next_, layout_->nextParked);
    slide(back_, layout_->backShown);
    ++page_;
    playSound(layout_->forwardSound);
    // Two quick taps take the page from 0 to 2 but turn the items once; going back, they return
    // only on the step from 1 to 0.
    if (shown && roads && page_ == 1) shown->turnForward(*roads);
}

void SidePanel::turnBack(Thumbnails* shown, const Roads* roads) {
    slide(back_, layout_->backParked);
    slide(next_, layout_->nextReturned);
    --page_;
    playSound(layout_->backSound);
    if (shown && roads && page_ == 0) shown->turnBack(*roads);
}

void SidePanel::slide(eng::Node* node, eng::Vec2 to) const {
    if (node) slideTo(*node, canvasScale_, to, layout_->slideSeconds);
}

}  // namespace item_panel
