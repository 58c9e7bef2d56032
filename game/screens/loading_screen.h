#pragma once

#include <memory>

#include "engine/core/scene.h"
#include "engine/core/sprite.h"
#include "game/app/screen.h"

// The first screen: an animated landscape with clouds, trees and birds, a badge dropping in, a growing
// loading bar and two children walking in. After ten seconds the main menu replaces it.
class Loading_Screen : public Screen {
  public:
    static std::unique_ptr<Loading_Screen> create() { return eng::make<Loading_Screen>(); }
    static std::unique_ptr<eng::Scene> createScene() { return sceneWith<Loading_Screen>(); }

    ~Loading_Screen() override;
    bool init() override;
    const char* className() const override { return "Loading_Screen"; }

    // One-shot timer target: leaves for the main menu. The elapsed time is ignored.
    void Replace_scene(float dt);

  protected:
    void onBackKey() override;

  private:
    void addClouds();
    void addTrees();
    void addBirds();
    void addBadge();
    void addLoadingBar();
    void addBoyAndGirl();

    eng::Sprite* background = nullptr;
    eng::Sprite* bird_1 = nullptr;
    eng::Sprite* bird_2 = nullptr;
    eng::Sprite* bird_3 = nullptr;
    eng::Sprite* boy = nullptr;
    eng::Sprite* girl = nullptr;
    eng::Sprite* loading_bar = nullptr;
    eng::Sprite* tree_1 = nullptr;
    eng::Sprite* tree_2 = nullptr;
    eng::Sprite* tree_3 = nullptr;
    eng::Sprite* badge = nullptr;
    eng::Sprite* cloud_1 = nullptr;
    eng::Sprite* cloud_2 = nullptr;
    eng::Sprite* cloud_3 = nullptr;
};
