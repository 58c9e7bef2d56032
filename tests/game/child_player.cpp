/*
 * Plays the game as a seeded random child. Each go first tries to copy the hint hand; with no hand
 * to copy, the spa gets an attempt with the current step's tool and the item panel a tap
 * somewhere. A pause follows each go and ends early when the hand shows, so the next go can copy
 * it. Time is counted in stage frames, not by the clock.
 */
#include "tests/game/child_player.h"

#include <algorithm>
#include <cmath>

#include "game/activities/spa/spa_screen_playarea.h"
#include "tests/game/hint_player.h"
#include "tests/game/spa_player.h"

namespace test {

namespace {
constexpr double kFrame = 1.0 / 60;
}

// Even seeds give a child that aims with the tool's body, odd seeds one that aims with its working
// end.
Child::Child(Harness& h, unsigned seed) : h_(h), rng_(seed) {
    traits_.aimsWithBody = seed % 2 == 0;
}

double Child::now() const {
    return static_cast<double>(h_.stage().frameCount()) * kFrame;
}

double Child::uniform(double from, double to) {
    return std::uniform_real_distribution<double>(from, to)(rng_);
}

eng::Vec2 Child::aimed(eng::Vec2 at) {
    std::normal_distribution<double> off(0, traits_.aim);
    return {at.x + static_cast<float>(off(rng_)), at.y + static_cast<float>(off(rng_))};
}

bool Child::followHint() {
    const hint::HintHand* shown = hand(h_);
    if (!shown || !shown->isVisible()) return false;
    const HintDrag drag = watchHint(h_, 3);
    if (drag.points.empty()) return false;
    // The same way, a little off, as one finger: one offset for the whole drag.
    const eng::Vec2 start = aimed(drag.points.front());
    // The first point carries the full offset and the later ones half: a miss of (8, -4) shifts
    // the rest by (4, -2).
    const eng::Vec2 off = start - drag.points.front();
    HintDrag mine;
    for (eng::Vec2 p : drag.points) mine.points.push_back(p + off * 0.5f);
    mine.points.front() = start;
    h_.advance(uniform(0.2, 0.5));
    replay(h_, mine);
    ++hintsFollowed_;
    return true;
}

void Child::pause() {
    // Mostly a short breath; one go in three the child stops and looks for a while, and more often
    // the more goes in a row got nowhere.
    const double stops = std::min(0.9, 0.35 + 0.1 * fruitless_);
    // The chance of a long stop is 0.35 with no fruitless goes, 0.65 after three, and 0.9 from six
    // on.
    const double seconds = uniform(0, 1) < stops ? uniform(4, 8) : uniform(0.2, 1.5);
    for (int f = static_cast<int>(seconds / kFrame); f > 0; --f) {
        const hint::HintHand* shown = hand(h_);
        if (shown && shown->isVisible()) return;
        h_.frames(1);
    }
}

void Child::tapAnywhere() {
    h_.tap(static_cast<float>(uniform(0, 768)), static_cast<float>(uniform(0, 1024)));
}

void Child::dragTo(eng::Vec2& finger, eng::Vec2 to) {
    for (;;) {
        const eng::Vec2 d = to - finger;
        const float left = std::hypot(d.x, d.y);
        const float stride = static_cast<float>(uniform(12, 25));
        // With strides of 20, a distance of 50 shrinks to 30, then 10, and the last move lands on
        // the target. A stride is at least 12, so a zero distance leaves here before the division.
        if (left <= stride) break;
        finger = finger + d * (stride / left);
        h_.move(finger.x, finger.y);
    }
    finger = to;
    h_.move(finger.x, finger.y);
}

// Small strokes to and fro around a point.
void Child::rub(eng::Vec2& finger, double seconds, float reach) {
    // Strokes spread around this fixed point, so the finger does not drift however long the
    // rubbing lasts.
    const eng::Vec2 centre = finger;
    for (int f = static_cast<int>(seconds / kFrame); f > 0; --f) {
        finger = centre + eng::Vec2{static_cast<float>(uniform(-reach, reach)),
                                    static_cast<float>(uniform(-reach, reach))};
        h_.move(finger.x, finger.y);
    }
}

// Without a hint: the breathing tool, if the child can see it, over what it works on, the child's way.
void Child::tryStep(int step) {
    const eng::Vec2 tool = spaCentre(h_, "panel_tool_" + std::to_string(step));
    if (!onScreen(tool) || uniform(0, 1) < traits_.tapsAnywhere) return tapAnywhere();
    eng::Vec2 finger = aimed(tool);
    h_.down(finger.x, finger.y);
    // The aim error can miss the tool, so the finger lifts at once unless the press took up this
    // step's tool.
    if (spaScreen(h_)->toolUsing() != step) return h_.up(finger.x, finger.y);
    const SpaPlan plan = spaPlan(step);
    const eng::Vec2 end = traits_.aimsWithBody ? eng::Vec2{} : plan.workingEnd;
    const bool mask = plan.targets.size() == 1 && plan.targets.front().rfind("face_mask", 0) == 0;
    for (const std::string& target : plan.targets) {
        dragTo(finger, aimed(spaCentre(h_, target) - end));
        rub(finger, mask ? uniform(1, 3) : uniform(0.05, 0.3), mask ? 60 : 4);
    }
    if (plan.rest != eng::Vec2{}) dragTo(finger, aimed(plan.rest));
    rub(finger, uniform(0.2, 1.5), 6);
    h_.up(finger.x, finger.y);
}

double Child::playSpa(double limit) {
    const double start = now();
    while (spaScreen(h_) && spaScreen(h_)->toolNeedToUse() <= 15 && now() - start < limit) {
        const int step = spaScreen(h_)->toolNeedToUse();
        if (!followHint()) tryStep(step);
        // The screen is looked up again because the go may have ended it; a step still unfinished
        // adds one, anything else resets the count.
        fruitless_ = spaScreen(h_) && spaScreen(h_)->toolNeedToUse() == step ? fruitless_ + 1 : 0;
        pause();
    }
    return now() - start;
}

int Child::playItems(double seconds) {
    const auto putOn = [this] {
        const auto played = h_.effectsPlayed();
        return static_cast<int>(std::count(played.begin(), played.end(), "texture_change.mp3"));
    };
    // Sounds from before this call are subtracted, so only items put on during it count.
    const int before = putOn();
    const double end = now() + seconds;
    while (now() < end) {
        if (!followHint()) tapAnywhere();
        pause();
    }
    return putOn() - before;
}

}  // namespace test
