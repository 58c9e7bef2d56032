/*
 * Filters a screen's direct children down to those a tap could reach, then compares them pairwise
 * and returns each overlap as readable text, so an empty list means no conflict.
 */
#include "tests/game/tap_targets.h"

namespace test {

std::vector<const eng::Node*> shownTapTargets(const eng::Node& screen) {
    std::vector<const eng::Node*> shown;
    for (const eng::Node* child : screen.children()) {
        const std::string& name = child->name();
        if (!name.ends_with("_button") && name.find("_thumb_") == std::string::npos) continue;
        const eng::Rect box = child->boundingBox();
        // Strict comparisons leave out a box that only touches the 768 by 1024 canvas, such as one
        // whose maxX is 0.
        const bool inCanvas = box.maxX() > 0 && box.minX() < 768 && box.maxY() > 0 && box.minY() < 1024;
        if (child->isVisible() && child->opacity() > 0 && inCanvas) shown.push_back(child);
    }
    return shown;
}

std::vector<std::string> sharedPoints(const std::vector<const eng::Node*>& targets) {
    std::vector<std::string> pairs;
    for (std::size_t i = 0; i < targets.size(); ++i)
        for (std::size_t j = i + 1; j < targets.size(); ++j)
            if (targets[i]->boundingBox().intersectsRect(targets[j]->boundingBox()))
                pairs.push_back(targets[i]->name() + " and " + targets[j]->name());
    return pairs;
}

}  // namespace test
