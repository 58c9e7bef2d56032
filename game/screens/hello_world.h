#pragma once

#include <memory>

#include "engine/core/scene.h"
#include "game/app/screen.h"

// The main menu: title in the chosen language, play and video buttons, the language popup and the
// settings panel.
class HelloWorld : public Screen {
  public:
    static std::unique_ptr<HelloWorld> create() { return eng::make<HelloWorld>(); }
    static std::unique_ptr<eng::Scene> createScene() { return sceneWith<HelloWorld>(); }

    bool init() override;
    const char* className() const override { return "HelloWorld"; }
};
