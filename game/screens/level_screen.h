#pragma once

#include <memory>

#include "engine/core/menu.h"
#include "engine/core/scene.h"
#include "engine/core/sprite.h"
#include "game/app/screen.h"

namespace eng {
class ParticleSystem;
}

// The activity hub: three pulsing activity buttons (spa, makeup, dress-up), the lock over dress-up
// until the rate-us popup has been used, the video-advert and home buttons. A chosen activity gets a
// particle effect and opens a second later.
class level_screen : public Screen {
  public:
    static std::unique_ptr<level_screen> create() { return eng::make<level_screen>(); }
    static std::unique_ptr<eng::Scene> createScene() { return sceneWith<level_screen>(); }

    bool init() override;
    const char* className() const override { return "level_screen"; }

    void spa_clicked(eng::Node* sender);
    void makeup_clicked(eng::Node* sender);
    void dressup_clicked(eng::Node* sender);
    void Lockbtn_dressup_clicked(eng::Node* sender);

    // One-shot timer targets.
    void particle(float dt);
    void spa_replace(float dt);
    void makeup_replace(float dt);
    void dress_replace(float dt);
    // Per-frame unlock check.
    void lockopen(float dt);
    // The back key's way out, shared with the rate-us popups over the hub: they all hear the same
    // key, and only the first to answer builds the main menu (one advert request, one panel opening).
    void backToMainMenu();

  protected:
    bool onTouchBegan(const eng::Touch& touch) override;
    void onBackKey() override;

  private:
    void choose(int activity, eng::Menu* chosen);
    void showUnlocked();
    void openRateUs();
    void startActivity(int activity);
    void enter(int activity);

    eng::Sprite* background = nullptr;
    eng::ImageButton* spa_button = nullptr;
    eng::Menu* spa_menu = nullptr;
    eng::ImageButton* makeup_button = nullptr;
    eng::Menu* makeup_menu = nullptr;
    eng::ImageButton* dressup_button = nullptr;
    eng::Menu* dressup_menu = nullptr;
    eng::ImageButton* lock_button = nullptr;
    eng::Menu* lock_menu = nullptr;
    eng::Sprite* video_button = nullptr;
    eng::Sprite* home_button = nullptr;
    int chosen_activity = 0;
    eng::ParticleSystem* effect = nullptr;
    float effect_x = 0, effect_y = 0;
    bool leaving_for_main_menu = false;
};
