#pragma once

#include <string>
#include <vector>

#include "engine/core/geometry.h"
#include "tests/support/harness.h"

class spa_screen_playarea;

// Playing the spa as a child would: take the breathing tool from the panel (turning the panel with
// its arrows when the tool lies off the screen), rub it over what it works on in small steps until it
// leaves the hand, lift the finger and wait for the reward to end.
namespace test {

// Where the finger goes for one step: over each target in turn (the tool's working end, not its
// middle, has to reach it), then to a resting point to keep moving until the step is done.
struct SpaPlan {
    std::vector<std::string> targets;
    eng::Vec2 workingEnd;  // from the finger to the part of the tool that works
    eng::Vec2 rest;        // finger point to go on moving at; (0, 0): the last target
};

// The plan a child would follow for each step (index = step).
SpaPlan spaPlan(int step);

// A spa just opened, played up to the start of `step`.
void openSpaAt(Harness& h, int step);
// Takes the step's tool and brings it to the finger point in one quick move; returns that point.
eng::Vec2 takeTool(Harness& h, int step, eng::Vec2 to);

// The running spa screen, or null.
spa_screen_playarea* spaScreen(const Harness& h);

// Canvas point of the centre of a node's box.
eng::Vec2 spaCentre(const Harness& h, const std::string& name);
bool onScreen(eng::Vec2 p);

// Turns the panel with its arrows until the step's panel tool lies on the screen; false if it cannot.
bool bringToolOnScreen(Harness& h, int step);

// Puts the finger on the step's panel tool and keeps it down once the tool is in the hand; false if
// the tool never comes off the panel.
bool touchTool(Harness& h, int step);

// Moves the finger in steps of at most `stride` canvas units; stops early once the tool has left the
// hand. Returns true when it left.
bool moveTo(Harness& h, int step, eng::Vec2& finger, eng::Vec2 to, float stride = 8);
// Keeps moving a little around the finger's point for at most `seconds`; true once the tool left.
bool wiggle(Harness& h, int step, eng::Vec2& finger, double seconds);

// A whole step: pick-up, work, lift, and waiting out the pause and page turn. Returns true when the
// tool left the hand while the finger moved.
bool playSpaStep(Harness& h, int step);

// The tool of the step is no longer under the finger: put away after finishing its work.
bool toolLeftHand(const Harness& h, int step, eng::Vec2 finger);

}  // namespace test
