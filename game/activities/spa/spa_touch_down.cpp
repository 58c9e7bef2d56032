// Touch-down: the video button, the two page buttons of the tool panel and picking up the tool of the
// current step. Every touch is claimed, so its moves and its lifting always reach the scene.
#include "engine/fx/particle_system.h"
#include "game/activities/spa/spa_screen_playarea.h"
#include "game/app/sound.h"

using spa::step;

namespace {

constexpr eng::Vec2 kBackOnScreen{30, 380.335f};
constexpr eng::Vec2 kBackAtFirstPage{-30, 360.335f};
constexpr eng::Vec2 kNextOnScreen{735.422f, 380.335f};
constexpr eng::Vec2 kOutOfSight{2000, 2000};  // points
constexpr float kNextPause = 0.8f;
constexpr float kBackPause = 1.0f;

}  // namespace

bool spa_screen_playarea::onTouchBegan(const eng::Touch& touch) {
    const eng::Vec2 p = convertToNodeSpace(touch.location);

    if (video_button->boundingBox().containsPoint(p)) watchRewardedVideo();
    if (next_button->boundingBox().containsPoint(p)) {
        playSound("click.mp3");
        ++panel_page;
        back_button->setPosition(canvas(kBackOnScreen.x, kBackOnScreen.y));
        nextPage();
        touchPause(kNextPause);
    }
    if (back_button->boundingBox().containsPoint(p)) {
        playSound("click.mp3");
        --panel_page;
        next_button->setPosition(canvas(kNextOnScreen.x, kNextOnScreen.y));
        previousPage();
        touchPause(kBackPause);
        if (panel_page == 0) {
            back_button->setPosition(canvas(kBackAtFirstPage.x, kBackAtFirstPage.y));
            next_button->setPosition(canvas(kNextOnScreen.x, kNextOnScreen.y));
        }
    }

    const eng::Vec2 q = tool_panel->convertToNodeSpace(touch.location);
    const int s = tool_needto_use;
    if (s >= 1 && s <= spa::kSteps && panel_tool[s]->boundingBox().containsPoint(q)) pickUp(s);
    return true;
}

// The tool in hand takes the panel tool's place, given in the panel's own coordinates: on a turned page
// that lies off the screen until the first move brings it under the finger.
void spa_screen_playarea::pickUp(int s) {
    const spa::Step& tool = step(s);
    if (tool.pickStopsPulse) panel_tool[s]->stopAllActions();
    tool_using = s;
    if (tool.pickRearmsLoop) loop_sound_state = 1;
    playSound("click.mp3");
    const eng::Vec2 at = panel_tool[s]->position();
    use_tool[s]->setPosition(at);
    if (tool.pickMarker) marker[s]->setPosition(at + *tool.pickMarker);
    if (tool.pickSpray && spray[s]) spray[s]->setPosition(at + *tool.pickSpray);
    panel_tool[s]->setPosition(kOutOfSight);
}
