#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/sprite.h"
#include "game/app/screen.h"

// The main menu: a rocking title in the chosen language, the animated queen, the play, video-advert
// and language buttons, and the settings panel, opened at once.
class HelloWorld : public Screen {
  public:
    static std::unique_ptr<HelloWorld> create() { return eng::make<HelloWorld>(); }
    static std::unique_ptr<eng::Scene> createScene() { return sceneWith<HelloWorld>(); }

    bool init() override;
    const char* className() const override { return "HelloWorld"; }
    // The images the menu shows as it opens, its title in the language it would show now.
    static std::vector<std::string> imagesOnEntry();

    // Builds the title from the stored language; the argument is ignored.
    void lockopen(float dt);
    // One-shot timer target: from now on the back key reaches the screen.
    void set_keypad_enable(float dt);

  protected:
    bool onTouchBegan(const eng::Touch& touch) override;
    void onBackKey() override;

  private:
    void addTitle();
    void addSettingsPanel();

    eng::Sprite* background = nullptr;
    eng::Sprite* title = nullptr;
    eng::Sprite* character = nullptr;
    eng::Sprite* play = nullptr;
    eng::Sprite* video = nullptr;
    eng::Sprite* language = nullptr;
};
