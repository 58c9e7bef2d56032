#pragma once

#include <array>
#include <memory>

#include "engine/core/scene.h"
#include "engine/core/sprite.h"
#include "game/activities/spa/numbered.h"
#include "game/activities/spa/spa_steps.h"
#include "game/app/screen.h"

namespace eng {
class ParticleSystem;
}

// The spa: a face treatment of fifteen guided steps. The tool of the current step is dragged from a
// sliding five-page tool panel onto the face; progress lives in the opacity of the cream masks and the
// scale of the water drops, pimples, marks and stray brow hairs. After the last step the settings
// panel folds out so the child can go on.
class spa_screen_playarea : public Screen {
  public:
    ~spa_screen_playarea() override;
    static std::unique_ptr<spa_screen_playarea> create() { return eng::make<spa_screen_playarea>(); }
    static std::unique_ptr<eng::Scene> createScene() { return sceneWith<spa_screen_playarea>(); }
    bool init() override;
    const char* className() const override { return "spa_screen_playarea"; }

    // Builds the tool panel with its fifteen tools.
    void TOOL_PANEL();
    // Step celebration: a chime and stars swirling in to the face.
    void complition_particle();
    // One-shot timer targets: touch comes back after a pause.
    void settouchenable_true(float dt);
    // The one-shot timer of a cucumber step: the slice has rested, the next step comes.
    void sliceRested(int step);

    // What the treatment has reached, for the scene's readers (tests, the desktop's notes).
    int toolNeedToUse() const { return tool_needto_use; }
    int toolUsing() const { return tool_using; }
    int panelPage() const { return panel_page; }

  protected:
    bool onTouchBegan(const eng::Touch& touch) override;
    void onTouchMoved(const eng::Touch& touch) override;
    void onTouchEnded(const eng::Touch& touch) override;
    void onBackKey() override;

  private:
    using Sprites = spa::Numbered<eng::Sprite*, spa::kSteps>;  // by step
    using Spots = spa::Numbered<eng::Sprite*, 6>;

    // Building, in the order of adding.
    void addFace();
    void addToolsInHand();
    void addWaterDrops();
    eng::Sprite* addSprite(const std::string& name, const char* file, eng::Vec2 at, eng::Vec2 scale, int z);
    eng::ParticleSystem* addEffect(const std::string& name, const char* file, eng::Vec2 at, int z);

    // Shared by the handlers.
    eng::Vec2 spot(const spa::Spot& s) const;
    void touchPause(float seconds);
    void hintPulse(int step);
    void nextPage();
    void previousPage();
    eng::Sprite* targetOf(int step) const;

    // Touch-down.
    void pickUp(int step);
    // Touch-move: one function per tool family.
    void cream(int step, eng::Vec2 f);
    void shower(int step, eng::Vec2 f);
    void towel(int step, eng::Vec2 f);
    void cucumber(int step, eng::Vec2 f);
    void remover(int step, eng::Vec2 f);
    void tweezers(int step, eng::Vec2 f);
    void steamer(int step, eng::Vec2 f);
    void followTool(int step, eng::Vec2 f);
    // The tool's loop sound, once a pick-up, the first time the tool works.
    void startLoop(const char* file, bool stopOthers);
    void parkTool(int step, float markerDrop);
    void finishStep(int step);
    eng::ParticleSystem* sprayOf(int step) const;
    const Spots& spotsOf(int step) const;
    bool allDrops(float scale) const;
    bool spotsGone(int step) const;
    bool hairsGone() const;
    // Touch-up.
    void putDown(int step);
    bool isDone(int step) const;

    eng::Sprite* character_overlay = nullptr;
    eng::Sprite* dirt_mask = nullptr;
    Spots pimples;
    Spots pimple_dots;
    int panel_page = 0;
    eng::Sprite* next_button = nullptr;
    eng::Sprite* back_button = nullptr;
    std::array<eng::Sprite*, 6> brow_hairs{};  // left 1, 2, 3, right 1, 2, 3
    eng::Sprite* face_mask = nullptr;
    int loop_sound_state = 1;
    spa::Numbered<eng::Sprite*, 10> water_drops;
    eng::ParticleSystem* steam = nullptr;
    eng::Sprite* plate = nullptr;
    eng::Sprite* eye_cucumber_left = nullptr;
    eng::Sprite* eye_cucumber_right = nullptr;
    eng::Sprite* face_mask_2 = nullptr;
    eng::Sprite* video_button = nullptr;
    eng::ColorLayer* tool_panel = nullptr;
    int tool_needto_use = 0;
    int tool_using = 0;

    Sprites panel_tool;
    Sprites use_tool;
    Sprites marker;
    spa::Numbered<eng::ParticleSystem*, spa::kSteps> spray;
};
