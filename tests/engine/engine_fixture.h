#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/menu.h"
#include "engine/core/scene.h"
#include "engine/core/sprite.h"
#include "engine/input/touch_listener.h"
#include "engine/stage/view.h"
#include "tests/support/harness.h"

namespace test {

// A running scene on a headless stage, with a few real PNG files of known sizes as its images:
// "box.png" 100 × 50, "small.png" 10 × 10, "large.png" 20 × 20, "button.png" 80 × 40.
class EngineTest : public ::testing::Test {
  protected:
    EngineTest();

    // A full-canvas layer whose touch listener writes "<name> down|move|up x y" lines to events.
    eng::Layer* addTouchLayer(eng::Node& parent, const std::string& name, bool claims = true,
                              bool swallows = false, int z = 0);
    // A menu at (x, y) with one 80 × 40 button whose presses write "<name> fired" to events.
    eng::Menu* addButton(eng::Node& parent, const std::string& name, float x, float y, int z = 0);
    eng::Sprite* addSprite(eng::Node& parent, const std::string& file, eng::Vec2 position, int z = 0);

    Harness h;
    eng::Scene* scene = nullptr;
    std::vector<std::string> events;
};

}  // namespace test
