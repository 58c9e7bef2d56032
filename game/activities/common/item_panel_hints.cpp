#include "game/activities/common/item_panel_hints.h"

#include "game/app/game_state.h"

namespace {

constexpr int kMostItems = 10;

// Nodes that stand still on the canvas, by name.
std::vector<eng::Vec2> standingOnCanvas(eng::Node& screen, const std::vector<std::string>& names) {
    std::vector<eng::Vec2> found;
    for (const std::string& name : names) {
        eng::Node* node = screen.findByName(name);
        if (!node || !node->isVisible() || hint::moving(*node)) continue;
        const eng::Vec2 at = hint::centreOnScreen(screen, *node);
        if (hint::onCanvas(at)) found.push_back(at);
    }
    return found;
}

}  // namespace

hint::Source itemPanelHints(eng::Node& screen, std::vector<std::string> fields) {
    std::vector<std::string> thumbs, buttons;
    for (const std::string& field : fields) {
        buttons.push_back(field + "_button");
        for (int n = 1; n <= kMostItems; ++n) thumbs.push_back(field + "_thumb_" + std::to_string(n));
    }
    // Each showing taps the next one along, so a child who waits sees what else there is.
    auto plan = [&screen, thumbs, buttons, shown = std::size_t{0}]() mutable -> hint::Plan {
        std::vector<eng::Vec2> targets = standingOnCanvas(screen, thumbs);
        if (targets.empty()) targets = standingOnCanvas(screen, buttons);
        if (targets.empty()) return {};
        const hint::Plan plan{{hint::Stroke{{targets[shown % targets.size()]}}}};
        if (hint::overOpenPanel(screen, plan)) return {};
        ++shown;
        return plan;
    };
    // Every item put on moves the game's count of applied items on.
    return {[] { return static_cast<long>(game_state.FullScreen_ad); }, std::move(plan)};
}
