// The touch-down handler of the dress-up scene up to the thumbnails: the video button, the two panel
// arrows and the category buttons. Every test runs, in this order, against the nodes as they stand.
#include "engine/actions/actions.h"
#include "game/activities/common/thumbnails.h"
#include "game/activities/dressup/dressup_playarea.h"
#include "game/app/sound.h"

namespace {

constexpr float kCategoryGate = 1.0f;
constexpr float kArrowSeconds = 0.5f;
constexpr float kPanelSeconds = 0.5f;

constexpr eng::Vec2 kPanelAt{700, 500};
constexpr float kNextX = 726.437f;
constexpr eng::Vec2 kNextParked{1500, 170};
constexpr eng::Vec2 kBackAt{716, 839.461f};
constexpr eng::Vec2 kBackParked{1500, 820};
// The next arrow's place on page 0 when it comes back with the back arrow, whatever the category.
constexpr float kNextReturnY = 171.559f;

// Where the thumbnails of the categories not shown wait when another one opens.
constexpr item_panel::Ys kAwayYs(810, 710, 610, 510, 410, 310, 810, 710, 610, 510);

}  // namespace

bool Dressup_playarea::onTouchBegan(const eng::Touch& touch) {
    const eng::Vec2 at = convertToNodeSpace(touch.location);
    if (hit(video_button, at)) watchRewardedVideo();
    if (hit(next_button, at)) nextTapped();
    if (hit(back_button, at)) backTapped();
    // The button of the category already shown is not tested, so tapping it does nothing.
    for (Outfit c : kTestOrder)
        if (outfit(c).open == 0 && hit(outfit(c).button, at)) openCategory(c);
    for (Outfit c : kTestOrder) outfit(c).items.forEachTouched(at, [&](int n) { applyItem(c, n); });
    return true;
}

bool Dressup_playarea::hit(const eng::Node* node, eng::Vec2 at) const {
    return node && node->boundingBox().containsPoint(at);
}

// The arrows swap on every tap; the thumbnails turn the page only when the counter becomes exactly 1
// (here) or 0 (back), so quick double taps count without turning twice.
void Dressup_playarea::nextTapped() {
    slide(next_button, kArrowSeconds, kNextParked);
    slide(back_button, kArrowSeconds, kBackAt);
    ++panel_page;
    playSound("click.mp3");
    const std::optional<Outfit> shown = shownCategory();
    if (!shown || panel_page != 1) return;
    outfit(*shown).items.turnForward(category(*shown).panel.roads);
}

void Dressup_playarea::backTapped() {
    slide(back_button, kArrowSeconds, kBackParked);
    slide(next_button, kArrowSeconds, {kNextX, kNextReturnY});
    --panel_page;
    playSound("tap_sound.mp3");
    const std::optional<Outfit> shown = shownCategory();
    if (!shown || panel_page != 0) return;
    outfit(*shown).items.turnBack(category(*shown).panel.roads);
}

// Opening always shows items 1 to 5 with the next arrow. Items 6 to 10 of the category are parked
// already: its button can only be tapped while another category is shown.
void Dressup_playarea::openCategory(Outfit c) {
    for (OutfitState& state : outfits) state.open = 0;
    outfit(c).open = 1;
    closeTouchGate();
    reopenTouchGateAfter(kCategoryGate);
    playSound("tap_sound.mp3");

    const OutfitCategory& row = category(c);
    if (eng::Sprite* button = outfit(c).button)
        button->runAction(eng::sequence(eng::ScaleTo::create(row.pulseSeconds, 0.9f),
                                        eng::ScaleTo::create(row.pulseSeconds, 1.0f)));
    panel_page = 0;
    slide(side_panel, kPanelSeconds, kPanelAt);
    slide(next_button, kArrowSeconds, {kNextX, row.nextArrowY});
    slide(back_button, kArrowSeconds, kBackParked);
    outfit(c).items.open(row.panel.roads);
    for (Outfit other : kTestOrder)
        if (other != c) outfit(other).items.slide(1, item_panel::kParkX, kAwayYs);
}

std::optional<Outfit> Dressup_playarea::shownCategory() const {
    for (Outfit c : kTestOrder)
        if (outfit(c).open) return c;
    return std::nullopt;
}

void Dressup_playarea::slide(eng::Node* node, float seconds, eng::Vec2 canvasPoint) {
    if (node) item_panel::slideTo(*node, {sx, sy}, canvasPoint, seconds);
}
