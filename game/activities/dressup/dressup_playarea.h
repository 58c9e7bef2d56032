#pragma once

#include <memory>

#include "engine/core/scene.h"
#include "game/screens/activity_stand_in.h"

// Stand-in for the dress-up activity: its background and settings panel, above everything else.
class Dressup_playarea : public ActivityStandIn {
  public:
    Dressup_playarea() : ActivityStandIn({"Dress_I Pad Size.png", 500, false}) {}
    static std::unique_ptr<Dressup_playarea> create() { return eng::make<Dressup_playarea>(); }
    static std::unique_ptr<eng::Scene> createScene() { return sceneWith<Dressup_playarea>(); }
    const char* className() const override { return "Dressup_playarea"; }
};
