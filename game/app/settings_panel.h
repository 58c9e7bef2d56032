#pragma once

#include <array>

#include "engine/core/geometry.h"
#include "engine/core/menu.h"
#include "engine/core/scene.h"

// One step of a button's press feedback: scale to factor · A in seconds.
struct PanelPulse {
    float factor;
    float seconds;
};

// A press feedback of up to three steps (count 0: none).
struct PanelFeedback {
    int count = 0;
    std::array<PanelPulse, 3> steps{};
};

// What tells the main-menu panel and the activity panel apart.
struct PanelStyle {
    eng::Vec2 stack;                        // canvas point where all five menus start
    int direction;                          // 1 down, 2 up, 3 right, 4 left
    float settingsScale;                    // settings button scale, times A
    bool settingsTurns;                     // the settings button turns half a turn on open and close
    const char* secondImage;                // tag 2's image
    const char* secondRole;                 // tag 2's node-name role
    bool shareTapsTwice;                    // the share button plays the tap sound a second time
    std::array<PanelFeedback, 6> feedback;  // by tag; index 0 unused
};

// The fold-out settings panel: a settings button with four buttons stacked under it that slide out
// one after the other. Every press locks the whole panel for a second. The sound button flips the
// process-wide sound setting; share and more games go to the host.
class SettingsPanel : public eng::Layer {
  public:
    enum Tag { kSettings = 1, kSecond = 2, kSound = 3, kShare = 4, kMore = 5 };

    bool init() override;

    // Callback of all five buttons, by the sender's tag.
    void panel_clicked(eng::Node* sender);
    void panel_desable(float dt);
    void panel_enable(float dt);

    eng::ImageButton* settingsButton() const { return button[kSettings]; }
    bool isOpen() const { return is_open; }

  protected:
    explicit SettingsPanel(const PanelStyle& style) : style_(style) {}
    // Tag 2's own action, after its feedback.
    virtual void onSecondButton() = 0;

  private:
    void addButton(int tag, const char* role, const char* image, float scale);
    void toggle();
    void flipSound();
    void feedback(int tag);
    eng::Vec2 step(float k) const;

    const PanelStyle& style_;
    int button_count = 0;
    bool is_open = false;
    int direction = 0;
    float A = 1;
    std::array<eng::ImageButton*, 6> button{};
    std::array<eng::Menu*, 6> menu{};
};
