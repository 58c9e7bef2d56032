#pragma once

#include <array>
#include <memory>

#include "engine/core/label.h"
#include "engine/core/scene.h"
#include "engine/core/sprite.h"
#include "game/app/screen.h"

// A page of nine lines about the game with a home button back to the main menu. Nothing in the game
// leads here; the scene factory is its only way in.
class Description_screen : public Screen {
  public:
    ~Description_screen() override;
    static std::unique_ptr<Description_screen> create() { return eng::make<Description_screen>(); }
    static std::unique_ptr<eng::Scene> createScene() { return sceneWith<Description_screen>(); }

    bool init() override;
    const char* className() const override { return "Description_screen"; }

  protected:
    bool onTouchBegan(const eng::Touch& touch) override;
    void onBackKey() override;

  private:
    void addTextLines();

    eng::Sprite* background = nullptr;
    eng::Sprite* home_button = nullptr;
    std::array<eng::Label*, 9> text_lines{};
};
