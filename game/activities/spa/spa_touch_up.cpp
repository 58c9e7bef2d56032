// Touch-up: the tool of the current step is put down and the step finishes here if its work was done
// with no move after it. The two cucumber timers end the cucumber steps.
#include "engine/core/log.h"
#include "game/activities/spa/spa_screen_playarea.h"
#include "game/app/sound.h"

using spa::Family;
using spa::step;

namespace {

constexpr eng::Vec2 kOutOfSight{2000, 2000};  // points
constexpr float kSlicesOffPause = 0.8f;

}  // namespace

// Every block whose step is current runs, so a block that finishes its step lets the next one run too.
void spa_screen_playarea::onTouchEnded(const eng::Touch& touch) {
    for (int s = 1; s <= spa::kSteps; ++s) {
        if (tool_needto_use != s) continue;
        putDown(s);
        if (step(s).liftOnlyHides) continue;
        const spa::UpFinish& up = step(s).up;
        if (isDone(s)) {
            if (up.stopsFirst) stopAllSounds();
            if (up.sound) playSound(up.sound);
            if (up.advances) tool_needto_use = s + 1;
            if (up.pause > 0) touchPause(up.pause);
        }
        tool_using = spa::kNoTool;
    }
    eng::log("TOOL USING =%d", tool_using);
    eng::log("tool_needto_use =%d", tool_needto_use);
    Screen::onTouchEnded(touch);
}

void spa_screen_playarea::putDown(int s) {
    const spa::Step& tool = step(s);
    panel_tool[s]->setPosition(spot(tool.home));
    if (tool.liftOnlyHides) {
        use_tool[s]->setPosition(kOutOfSight);
        return;
    }
    if (tool.liftRearmsLoop) loop_sound_state = 1;
    stopAllSounds();
    parkTool(s, tool.upMarkerDrop);
    if (!tool.faceStays) character_overlay->setVisible(false);
}

// The slice has rested on its eye: its step's row says what the timer adds; the last slice's takes
// both slices off the face for good.
void spa_screen_playarea::sliceRested(int s) {
    const spa::Step& tool = step(s);
    tool_needto_use = s + 1;
    character_overlay->setVisible(false);
    if (tool.finishSound) playSound(tool.finishSound);
    if (tool.pulsesStep) hintPulse(tool.pulsesStep);
    panel_tool[s]->setPosition(kOutOfSight);
    if (tool.takesSlicesOff) {
        for (int slice = 1; slice <= spa::kSteps; ++slice)
            if (step(slice).family == Family::Cucumber) use_tool[slice]->setVisible(false);
        eye_cucumber_left->setVisible(false);
        eye_cucumber_right->setVisible(false);
    }
    if (tool.celebrates) complition_particle();
    if (tool.takesSlicesOff) touchPause(kSlicesOffPause);
}
