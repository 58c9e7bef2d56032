/*
 * Runs an idle timer and a timed hand animation over a screen, with geometry helpers for building
 * and checking plans. A touch listener and a scheduled tick share the idle time and the touch
 * flag: progress, a touch or closed input hides the hand, and enough quiet time makes start fetch
 * a plan. From then on pose works out place, scale and opacity from the loop time, and when it
 * returns false tick calls start for a fresh plan. hide leaves the idle time alone, so each caller
 * sets the wait it wants.
 */
#include "game/activities/common/hint_hand.h"

#include <algorithm>
#include <cmath>

#include "engine/input/touch_listener.h"
#include "engine/stage/stage.h"
#include "game/app/settings_panel.h"

namespace hint {

namespace {

constexpr const char* kImage = "hint_hand.png";
// The fingertip in the image (100 × 128 pixels): 40 from the left, 11 from the top.
constexpr eng::Vec2 kFingertip{0.4f, 1 - 11.0f / 128};
constexpr float kScale = 0.8f;
constexpr std::uint8_t kOpacity = 190;
constexpr int kAboveEverything = 10000;

// One loop: each stroke comes in, presses, drags and lets go; then the hand fades and rests.
constexpr float kArrive = 0.4f;
constexpr float kPress = 0.25f;
constexpr float kTapHold = 0.2f;
constexpr float kRelease = 0.3f;
constexpr float kLinger = 0.2f;
constexpr float kFadeOut = 0.4f;
constexpr float kRest = 1.0f;
constexpr float kPressedScale = 0.85f;
// Where the hand comes in from, beside and below the point it presses.
constexpr eng::Vec2 kArriveFrom{40, -50};

// Where the hand's image lies with its fingertip at p.
eng::Rect handBox(eng::Vec2 p) {
    // For p = (400, 300) the box is 80 by 102.4 with its origin at (368, 206.4). The pressed hand
    // shrinks towards the fingertip, so it stays inside this box.
    const float w = 100 * kScale, h = 128 * kScale;
    return {p.x - kFingertip.x * w, p.y - kFingertip.y * h, w, h};
}

float length(const Stroke& s) {
    float total = 0;
    for (std::size_t i = 1; i < s.points.size(); ++i) {
        const eng::Vec2 d = s.points[i] - s.points[i - 1];
        total += std::hypot(d.x, d.y);
    }
    return total;
}

float dragSeconds(const Stroke& s) {
    // Points (0, 0) and (300, 400) are 500 units apart and take 1.25 s; a single point has no
    // length, so it gets a fixed hold instead.
    return s.points.size() < 2 ? kTapHold : length(s) / kDragSpeed;
}

// The point a distance along the stroke.
eng::Vec2 along(const Stroke& s, float distance) {
    // Uses up whole segments until the rest fits in one. For (0, 0), (100, 0), (100, 50) and
    // distance 120, the first takes 100 and the remaining 20 gives (100, 20). Repeated points make
    // a segment of length 0, which is passed over to avoid dividing by zero.
    for (std::size_t i = 1; i < s.points.size(); ++i) {
        const eng::Vec2 d = s.points[i] - s.points[i - 1];
        const float l = std::hypot(d.x, d.y);
        if (distance <= l && l > 0) return s.points[i - 1] + d * (distance / l);
        distance -= l;
    }
    // A distance past the end, rounding included, stays on the last point.
    return s.points.back();
}

eng::Vec2 mix(eng::Vec2 a, eng::Vec2 b, float t) {
    return a + (b - a) * t;
}

}  // namespace

HintHand::HintHand(Source source) : eng::Sprite(kImage), source_(std::move(source)) {}

std::unique_ptr<HintHand> HintHand::create(Source source) {
    return eng::make<HintHand>(std::move(source));
}

bool HintHand::init() {
    if (!eng::Sprite::init()) return false;
    setName("hint_hand");
    setAnchorPoint(kFingertip);
    setVisible(false);
    // Both functions of the source must be set, since calling an empty std::function throws.
    progress_ = source_.progress();
    // Watches touches without swallowing them: the game below gets every one as before.
    auto listener = std::make_unique<eng::TouchListener>();
    listener->onBegan = [this](const eng::Touch&) {
        touching_ = true;
        idle_ = 0;
        hide();
        return true;
    };
    // A finger still down after tick cleared the flag counts as a touch again with its next move.
    listener->onMoved = [this](const eng::Touch&) { touching_ = true; };
    listener->onEnded = [this](const eng::Touch&) {
        touching_ = false;
        // Cleared on the lift as well, so the wait is measured from the end of a touch, however
        // long it was.
        idle_ = 0;
    };
    addTouchListener(std::move(listener));
    schedule("hint_hand", [this](float dt) { tick(dt); });
    return true;
}

void HintHand::tick(float dt) {
    const long progress = source_.progress();
    // Touch input off: a touch pause after a step, a transition. A finger lifted meanwhile never
    // reaches the hand, so a touch is over as far as it knows.
    const bool gateOpen = eng::Stage::get().dispatcher().isEnabled();
    // Compared for any difference, not for growth, because a source's number may also fall, as a
    // count that starts again does.
    if (progress != progress_ || !gateOpen) {
        progress_ = progress;
        if (!gateOpen) touching_ = false;
        idle_ = 0;
        hide();
        return;
    }
    if (touching_) return;
    if (!showing_) {
        idle_ += dt;
        if (idle_ >= kIdleSeconds) start();
        return;
    }
    t_ += dt;
    if (!pose(t_)) start();
}

// A new loop from what the screen shows now; with nothing to show the hand waits for a while.
void HintHand::start() {
    plan_ = source_.plan();
    // pose reads the first and last point of each stroke, which is undefined for an empty list.
    std::erase_if(plan_.strokes, [](const Stroke& s) { return s.points.empty(); });
    t_ = 0;
    if (plan_.strokes.empty()) {
        hide();
        // Leaves 4 - 1 = 3 s on the idle clock, so the source is asked again after 1 s instead of
        // a full wait.
        idle_ = kIdleSeconds - kRest;
        return;
    }
    showing_ = true;
    // Places the hand at zero opacity straight away, so it is not seen where the last loop left
    // it.
    pose(0);
}

void HintHand::hide() {
    showing_ = false;
    pressing_ = false;
    setVisible(false);
}

// t is a local copy from which each finished phase is subtracted, so every test sees time since
// its own phase began. One tap takes 0.4 + 0.25 + 0.2 + 0.3 + 0.2 = 1.35 s, fades until 1.75 s and
// rests until 2.75 s, when the result turns false.
bool HintHand::pose(float t) {
    const auto opacity = [this](float share) {
        // Clamped before the cast, as converting a float outside the byte's range is undefined.
        setOpacity(static_cast<std::uint8_t>(std::clamp(share, 0.0f, 1.0f) * kOpacity));
    };
    setVisible(true);
    pressing_ = false;
    for (const Stroke& stroke : plan_.strokes) {
        const eng::Vec2 first = stroke.points.front();
        if (t < kArrive) {
            const float k = t / kArrive;
            setPosition(mix(first + kArriveFrom, first, k));
            setScale(kScale);
            opacity(k);
            return true;
        }
        t -= kArrive;
        opacity(1);
        if (t < kPress) {
            setPosition(first);
            // Shrinks evenly from 0.8 to 0.68; halfway through the press the scale is 0.74.
            setScale(kScale * (1 - (1 - kPressedScale) * t / kPress));
            return true;
        }
        t -= kPress;
        const float drag = dragSeconds(stroke);
        if (t <= drag) {
            pressing_ = true;
            setPosition(stroke.points.size() < 2 ? first : along(stroke, t * kDragSpeed));
            setScale(kScale * kPressedScale);
            return true;
        }
        t -= drag;
        if (t < kRelease + kLinger) {
            setPosition(stroke.points.back());
            // The min ends the growth after kRelease, so the hand stays at full size on the last
            // point through kLinger.
            setScale(kScale * (kPressedScale + (1 - kPressedScale) * std::min(t / kRelease, 1.0f)));
            return true;
        }
        t -= kRelease + kLinger;
    }
    if (t < kFadeOut) {
        opacity(1 - t / kFadeOut);
        return true;
    }
    // Only the node is hidden during the rest; showing_ stays true, so tick goes on advancing t_
    // rather than the idle time.
    setVisible(false);
    return t < kFadeOut + kRest;
}

HintHand* addHintHand(eng::Node& screen, Source source) {
    if (!enabled) return nullptr;
    return screen.addChild(HintHand::create(std::move(source)), kAboveEverything);
}

eng::Vec2 centreOnScreen(const eng::Node& screen, const eng::Node& node) {
    const eng::Rect box = node.boundingBox();
    const eng::Vec2 centre{box.midX(), box.midY()};
    const eng::Node* parent = node.parent();
    // boundingBox is in the parent's space, so the parent does the conversion to world space, not
    // the node itself.
    return parent ? screen.convertToNodeSpace(parent->convertToWorldSpace(centre)) : centre;
}

bool onCanvas(eng::Vec2 p) {
    const eng::Size canvas = eng::Stage::canvasSize();
    return p.x >= 0 && p.x <= canvas.width && p.y >= 0 && p.y <= canvas.height;
}

bool moving(const eng::Node& node) {
    return node.numberOfRunningActions() > 0;
}

bool settingsPanelOpen(const eng::Node& screen) {
    for (const eng::Node* child : screen.children())
        if (const auto* panel = dynamic_cast<const SettingsPanel*>(child); panel && panel->isOpen())
            return true;
    return false;
}

bool overOpenPanel(const eng::Node& screen, const Plan& plan) {
    for (const eng::Node* child : screen.children()) {
        const auto* panel = dynamic_cast<const SettingsPanel*>(child);
        if (!panel) continue;
        for (const eng::Node* menu : panel->children()) {
            // Tested before isOpen so that a menu still folding shut also holds the plan back,
            // wherever its strokes lie.
            if (moving(*menu)) return true;
            if (!panel->isOpen()) continue;
            for (const eng::Node* button : menu->children()) {
                const eng::Rect box = button->boundingBox();
                const eng::Vec2 low = screen.convertToNodeSpace(menu->convertToWorldSpace(box.origin));
                const eng::Rect onScreen{low.x, low.y, box.size.width, box.size.height};
                for (const Stroke& stroke : plan.strokes)
                    for (eng::Vec2 p : stroke.points)
                        if (handBox(p).intersectsRect(onScreen)) return true;
            }
        }
    }
    return false;
}

}  // namespace hint
