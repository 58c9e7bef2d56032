#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/stage/transitions.h"
#include "tests/support/harness.h"

// What the menu tests share: tapping named nodes as a player would, and reading which screen runs.
namespace test {

// Canvas point at the centre of the node's box.
eng::Vec2 centreOf(const eng::Node& node);
// Taps the centre of the first node of the running scene with that name (a failure when there is none).
void tapOn(Harness& h, const std::string& name);
void tapOn(Harness& h, const eng::Node& node);

// Forgets what was traced, heard and called so far; a test then looks only at what follows.
void forget(Harness& h);

// The transition running now, or null.
eng::TransitionScene* runningTransition(Harness& h);
// Class name of the running scene's screen layer (during a transition: of the incoming one).
std::string runningScreen(Harness& h);

// Presses the back key and checks that, a frame later, it was heard and the screen runs, reached
// without a transition.
void expectBackKeyLeadsStraightTo(Harness& h, const std::string& screen);

template <class T>
T* findAs(Harness& h, const std::string& name) {
    return dynamic_cast<T*>(h.find(name));
}

inline int count(const std::vector<std::string>& calls, const std::string& call) {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

}  // namespace test
