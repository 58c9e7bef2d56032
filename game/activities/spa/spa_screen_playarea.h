#pragma once

#include <memory>

#include "engine/core/scene.h"
#include "game/screens/activity_stand_in.h"

// Stand-in for the spa activity: its background and settings panel, which it also makes the
// process-wide spa panel.
class spa_screen_playarea : public ActivityStandIn {
  public:
    spa_screen_playarea();
    ~spa_screen_playarea() override;
    static std::unique_ptr<spa_screen_playarea> create() { return eng::make<spa_screen_playarea>(); }
    static std::unique_ptr<eng::Scene> createScene() { return sceneWith<spa_screen_playarea>(); }
    bool init() override;
    const char* className() const override { return "spa_screen_playarea"; }
};
