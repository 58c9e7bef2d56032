// What the face shows of the treatment's progress, read by the moves and by the lift: the drops, the
// pimples and marks, the brow hairs, and whether a step's work is done.
#include <algorithm>

#include "game/activities/spa/spa_screen_playarea.h"

using spa::Family;
using spa::step;

namespace {

bool scaleIs(const eng::Node* node, float scale) {
    return node->scaleX() == scale && node->scaleY() == scale;
}

template <class Nodes>
bool allScaled(const Nodes& nodes, float scale) {
    return std::all_of(nodes.begin(), nodes.end(), [scale](const eng::Node* n) { return scaleIs(n, scale); });
}

}  // namespace

bool spa_screen_playarea::allDrops(float scale) const {
    return allScaled(water_drops, scale);
}

// The pimples (step 11) or the marks under them (step 12).
const spa_screen_playarea::Spots& spa_screen_playarea::spotsOf(int s) const {
    return step(s).target == spa::Target::Pimples ? pimples : pimple_dots;
}

bool spa_screen_playarea::spotsGone(int s) const {
    return allScaled(spotsOf(s), 0);
}

bool spa_screen_playarea::hairsGone() const {
    return allScaled(brow_hairs, 0);
}

bool spa_screen_playarea::isDone(int s) const {
    switch (step(s).family) {
        case Family::Cream:
            return targetOf(s)->opacity() == spa::kOpaque;
        case Family::Shower:
            return targetOf(s) ? targetOf(s)->opacity() == 0 : allDrops(1);
        case Family::Towel:
            return allDrops(0);
        case Family::Remover:
            return spotsGone(s);
        case Family::Tweezers:
            return hairsGone();
        case Family::Steamer:
            return allDrops(1);
        case Family::Cucumber:
            break;
    }
    return false;
}
