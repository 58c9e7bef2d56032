// The touch-down handler of the dress-up scene up to the thumbnails: the video button, the two panel
// arrows and the category buttons. Every test runs, in this order, against the nodes as they stand.
#include "engine/actions/actions.h"
#include "game/activities/common/thumbnails.h"
#include "game/activities/dressup/dressup_playarea.h"
#include "game/app/sound.h"

namespace {

constexpr float kCategoryGate = 1.0f;

// Where the thumbnails of the categories not shown wait when another one opens.
constexpr item_panel::Ys kAwayYs(810, 710, 610, 510, 410, 310, 810, 710, 610, 510);

}  // namespace

// The panel at (700, 500); the next arrow comes in at X 726.437 and comes back with the back arrow at
// Y 171.559 whatever the category.
const item_panel::PanelLayout Dressup_playarea::kPanelLayout{.panelAt = {700, 500},
                                                             .nextX = 726.437f,
                                                             .backParked = {1500, 820},
                                                             .nextParked = {1500, 170},
                                                             .backShown = {716, 839.461f},
                                                             .nextReturned = {726.437f, 171.559f},
                                                             .slideSeconds = 0.5f,
                                                             .forwardSound = "click.mp3",
                                                             .backSound = "tap_sound.mp3"};

bool Dressup_playarea::onTouchBegan(const eng::Touch& touch) {
    const eng::Vec2 at = convertToNodeSpace(touch.location);
    using item_panel::hit;
    if (hit(video_button, at)) watchRewardedVideo();
    if (hit(panel.next(), at)) nextTapped();
    if (hit(panel.back(), at)) backTapped();
    // The button of the category already shown is not tested, so tapping it does nothing.
    for (Outfit c : kTestOrder)
        if (outfit(c).open == 0 && hit(outfit(c).button, at)) openCategory(c);
    for (Outfit c : kTestOrder) outfit(c).items.forEachTouched(at, [&](int n) { applyItem(c, n); });
    return true;
}

void Dressup_playarea::nextTapped() {
    const std::optional<Outfit> shown = shownCategory();
    panel.turnForward(shown ? &outfit(*shown).items : nullptr,
                      shown ? &category(*shown).panel.roads : nullptr);
}

void Dressup_playarea::backTapped() {
    if (const std::optional<Outfit> shown = shownCategory())
        panel.turnBack(&outfit(*shown).items, &category(*shown).panel.roads);
    else
        panel.turnBack();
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
    panel.open(outfit(c).items, row.panel.roads, row.nextArrowY);
    for (Outfit other : kTestOrder)
        if (other != c) outfit(other).items.slide(1, item_panel::kParkX, kAwayYs);
}

std::optional<Outfit> Dressup_playarea::shownCategory() const {
    for (Outfit c : kTestOrder)
        if (outfit(c).open) return c;
    return std::nullopt;
}
