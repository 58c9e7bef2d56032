/*
 * Taps by node name end up as canvas points, and the running scene is read back as a class name.
 * The by-name tap looks its node up, the by-node tap takes the point from centreOf, and the
 * harness receives bare coordinates. Reading the screen goes through runningTransition first, so
 * tests can ask for it mid-transition too.
 */
#include "tests/game/menu_player.h"

#include <gtest/gtest.h>

#include "engine/core/scene.h"

namespace test {

eng::Vec2 centreOf(const eng::Node& node) {
    const eng::Rect box = node.boundingBox();
    const eng::Vec2 mid{box.midX(), box.midY()};
    // A bounding box is in the parent's coordinates, so the parent converts it; a node without one
    // is used as it stands.
    return node.parent() ? node.parent()->convertToWorldSpace(mid) : mid;
}

void tapOn(Harness& h, const std::string& name) {
    const eng::Node* node = h.find(name);
    if (!node) {
        ADD_FAILURE() << "no node named " << name;
        // A missing node fails the test without ending it: one frame runs and nothing is tapped.
        h.frames(1);
        return;
    }
    tapOn(h, *node);
}

void tapOn(Harness& h, const eng::Node& node) {
    const eng::Vec2 at = centreOf(node);
    h.tap(at.x, at.y);
}

void forget(Harness& h) {
    h.clearTrace();
    h.audio().clear();
    h.host().clear();
}

eng::TransitionScene* runningTransition(Harness& h) {
    return dynamic_cast<eng::TransitionScene*>(h.stage().runningScene());
}

std::string runningScreen(Harness& h) {
    eng::Scene* scene = h.stage().runningScene();
    if (eng::TransitionScene* transition = runningTransition(h)) scene = transition->incoming();
    if (!scene || scene->children().empty()) return {};
    return scene->children().front()->className();
}

void expectBackKeyLeadsStraightTo(Harness& h, const std::string& screen) {
    h.pressBack();
    h.frames(1);
    EXPECT_TRUE(h.logged("You pressed back button"));
    EXPECT_EQ(runningTransition(h), nullptr) << screen;
    EXPECT_EQ(runningScreen(h), screen);
}

}  // namespace test
