#pragma once

// The hint hand: when a child stops getting on for a while, a small translucent hand shows what to do
// next (press this, drag it there), over and over, until the child touches the screen; after the next
// idle spell it shows again. It is only an addition: it takes no touch from the game (it watches
// touches without swallowing them), plays no sound, writes no log line and touches no game state.
//
// Each activity adds one with what it knows of its own play:
//   addHintHand(*this, itemPanelHints(*this, fields));   // in init, once everything is built

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/sprite.h"

namespace hint {

// Whether activities get a hint hand (the desktop's --no-hints leaves it out).
inline bool enabled = true;

// One gesture: the finger goes down on the first point, is dragged through the others and lifted at
// the last (a single point is a tap). Points are in the screen's space, which is the canvas.
struct Stroke {
    std::vector<eng::Vec2> points;
};
// What to show now; no strokes: nothing to show yet (a panel still sliding, a settings panel open).
struct Plan {
    std::vector<Stroke> strokes;
};

struct Source {
    // Any change means the child got on (a step done, a tool picked up, an item put on).
    std::function<long()> progress;
    std::function<Plan()> plan;
};

// Seconds without progress, without a touch and with touch input on before the hand shows.
inline constexpr float kIdleSeconds = 4.0f;
// Canvas units a second at which the hand drags.
inline constexpr float kDragSpeed = 400.0f;

// The hand itself, named "hint_hand": a sprite whose anchor is the fingertip, so its position is the
// point it shows.
class HintHand : public eng::Sprite {
  public:
    explicit HintHand(Source source);
    static std::unique_ptr<HintHand> create(Source source);
    bool init() override;
    const char* className() const override { return "hint_hand"; }

    bool showing() const { return showing_; }
    // The finger is down: a drag replaying the hand's positions from here does what it shows.
    bool pressing() const { return pressing_; }

  private:
    void tick(float dt);
    void start();
    void hide();
    // Places the hand at the loop's time; false once the plan has been shown in full.
    bool pose(float t);

    Source source_;
    long progress_ = 0;
    float idle_ = 0;
    bool touching_ = false;
    bool showing_ = false;
    bool pressing_ = false;
    float t_ = 0;
    Plan plan_;
};

// Adds the hand above everything on the screen, unless hints are off. Returns it, or null.
HintHand* addHintHand(eng::Node& screen, Source source);

// Helpers the activities' plans share.
// Centre of a node's box in the screen's space (the node may sit inside panels and menus).
eng::Vec2 centreOnScreen(const eng::Node& screen, const eng::Node& node);
// The point lies on the canvas.
bool onCanvas(eng::Vec2 p);
// The node runs an action (a panel sliding, a page turning, a menu folding out): wait before pointing.
bool moving(const eng::Node& node);
// The screen's settings panel is folded out.
bool settingsPanelOpen(const eng::Node& screen);
// The hand would be drawn over a settings panel that is folded out or still folding, anywhere along
// the plan: it is not shown then.
bool overOpenPanel(const eng::Node& screen, const Plan& plan);

}  // namespace hint
