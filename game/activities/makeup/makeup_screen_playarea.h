#pragma once

#include <memory>

#include "engine/core/scene.h"
#include "game/screens/activity_stand_in.h"

// Stand-in for the makeup activity: its background and settings panel.
class Makeup_screen_playarea : public ActivityStandIn {
  public:
    Makeup_screen_playarea() : ActivityStandIn({"makeup_I-Pad-Size.png", 5, false}) {}
    static std::unique_ptr<Makeup_screen_playarea> create() { return eng::make<Makeup_screen_playarea>(); }
    static std::unique_ptr<eng::Scene> createScene() { return sceneWith<Makeup_screen_playarea>(); }
    const char* className() const override { return "Makeup_screen_playarea"; }
};
