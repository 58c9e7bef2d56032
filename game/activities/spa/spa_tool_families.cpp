// Touch-move: the tool in hand follows the finger and works on the face, one rule per tool family.
// A step whose work is done is finished here: the tool goes back, the child hears and sees a reward,
// the next tool breathes, the panel turns where a page ends and touch rests for a moment.
#include <algorithm>

#include "engine/actions/actions.h"
#include "engine/core/log.h"
#include "engine/fx/particle_system.h"
#include "game/activities/common/setting_playarea.h"
#include "game/activities/spa/grow_to.h"
#include "game/activities/spa/spa_screen_playarea.h"
#include "game/app/game_state.h"
#include "game/app/sound.h"

using spa::Family;
using spa::kOpaque;
using spa::step;

namespace {

bool touches(const eng::Node* a, const eng::Node* b) {
    return a->boundingBox().intersectsRect(b->boundingBox());
}

constexpr int kCreamPerMove = 2;
constexpr int kCreamDoneAbove = 239;
constexpr int kWashPerMove = 2;
constexpr int kWashedBelow = 50;
constexpr float kDropGrows = 0.2f;
constexpr float kDropDries = 0.5f;
constexpr float kPimpleShrinks = 1.0f;
// The steam brings the drops back one after another, whatever the steamer is moved over.
constexpr float kSteamWaits[] = {0.2f, 0.5f, 1, 1.4f, 1.6f, 1.8f, 2.2f, 2.6f, 2.9f, 3.4f};
// Left 1 and right 1 lie at the brows' outer ends, where the queen does not wince.
constexpr bool kHairMakesWince[] = {false, true, true, false, true, true};
constexpr eng::Vec2 kOutOfSight{2000, 2000};  // points

}  // namespace

void spa_screen_playarea::onTouchMoved(const eng::Touch& touch) {
    const eng::Vec2 f = touch.location;
    for (int s = 1; s <= spa::kSteps; ++s) {
        if (tool_needto_use != s || tool_using != s) continue;
        switch (step(s).family) {
            case Family::Cream:
                cream(s, f);
                break;
            case Family::Shower:
                shower(s, f);
                break;
            case Family::Towel:
                towel(s, f);
                break;
            case Family::Cucumber:
                cucumber(s, f);
                break;
            case Family::Remover:
                remover(s, f);
                break;
            case Family::Tweezers:
                tweezers(s, f);
                break;
            case Family::Steamer:
                steamer(s, f);
                break;
        }
    }
}

// The cream fades in under the applier, two steps of opacity per move.
void spa_screen_playarea::cream(int s, eng::Vec2 f) {
    followTool(s, f);
    eng::Sprite* mask = targetOf(s);
    if (!touches(marker[s], mask)) return;
    character_overlay->setVisible(true);
    startLoop("Cream_playing.mp3", false);
    if (mask->opacity() != kOpaque) {
        eng::log("intersects....");
        const int raised = std::min(mask->opacity() + kCreamPerMove, int{kOpaque});
        mask->setOpacity(static_cast<std::uint8_t>(raised));
        if (raised > kCreamDoneAbove) {
            eng::log("opacity increase....");
            mask->setOpacity(kOpaque);
            stopAllSounds();
        }
    }
    if (mask->opacity() == kOpaque) finishStep(s);
}

// Water grows the drops it touches and washes the cream off; once the cream is gone the whole face is
// wet at once and the dirt has gone with it.
void spa_screen_playarea::shower(int s, eng::Vec2 f) {
    const spa::Step& tool = step(s);
    followTool(s, f);
    startLoop("shower.mp3", true);
    eng::Sprite* mask = targetOf(s);
    const eng::Node* grower = tool.toolGrowsDrops ? use_tool[s] : marker[s];
    for (int i = 1; i <= 10; ++i) {
        if (!touches(grower, water_drops[i])) continue;
        water_drops[i]->runAction(eng::ScaleTo::create(kDropGrows, (sx + sy) / 2));
        if (!mask) character_overlay->setVisible(true);
    }
    if (mask && touches(marker[s], mask)) {
        character_overlay->setVisible(true);
        if (mask->opacity() != 0) {
            eng::log("intersects....");
            const int lowered = mask->opacity() - kWashPerMove;
            mask->setOpacity(static_cast<std::uint8_t>(std::max(lowered, 0)));
            if (lowered < kWashedBelow) {
                eng::log("opacity decres....");
                mask->setOpacity(0);
                for (int i = 1; i <= 10; ++i) water_drops[i]->setScale(1);
                dirt_mask->setVisible(false);
                stopAllSounds();
            }
        }
    }
    if (allDrops(1) && (!mask || mask->opacity() == 0)) {
        eng::log("water... drop....");
        finishStep(s);
    }
}

void spa_screen_playarea::towel(int s, eng::Vec2 f) {
    followTool(s, f);
    startLoop("towel_playing.mp3", true);
    for (int i = 1; i <= 10; ++i) {
        if (!touches(use_tool[s], water_drops[i])) continue;
        character_overlay->setVisible(true);
        water_drops[i]->runAction(eng::ScaleTo::create(kDropDries, 0));
    }
    if (allDrops(0)) finishStep(s);
}

// A slice brought over its eye stays there; its timer moves the treatment on.
void spa_screen_playarea::cucumber(int s, eng::Vec2 f) {
    followTool(s, f);
    eng::Sprite* eye = targetOf(s);
    if (!touches(use_tool[s], eye)) return;
    character_overlay->setVisible(true);
    use_tool[s]->setPosition(kOutOfSight);
    eye->setVisible(true);
    tool_using = spa::kNoTool;
    const spa::Step& tool = step(s);
    touchPause(tool.touchPause);
    scheduleOnce(tool.restTimer, tool.restSeconds, [this, s](float) { sliceRested(s); });
}

// The first pimple or mark under the tip shrinks away; one per move.
void spa_screen_playarea::remover(int s, eng::Vec2 f) {
    followTool(s, f);
    const auto& targets = spotsOf(s);
    for (int i = 1; i <= 6; ++i) {
        if (!touches(marker[s], targets[i])) continue;
        character_overlay->setVisible(true);
        stopAllSounds();
        targets[i]->runAction(eng::ScaleTo::create(kPimpleShrinks, 0));
        break;
    }
    if (spotsGone(s)) finishStep(s);
}

// Every hair under the tips is plucked with a puff.
void spa_screen_playarea::tweezers(int s, eng::Vec2 f) {
    followTool(s, f);
    for (std::size_t i = 0; i < brow_hairs.size(); ++i) {
        if (!touches(marker[s], brow_hairs[i])) continue;
        if (kHairMakesWince[i]) character_overlay->setVisible(true);
        stopAllSounds();
        brow_hairs[i]->setScale(0);
        addEffect("eyebrow_effect", "eyebrow.plist", marker[s]->position(), 0);
    }
    if (hairsGone()) {
        use_tool[s]->stopAllActions();
        finishStep(s);
    }
}

// Every move starts the drops coming back one after another, wherever the steamer is. Later steam
// never holds back a drop that earlier steam is bringing, so all ten are back 3.6 s after the first
// move however often the steamer moves.
void spa_screen_playarea::steamer(int s, eng::Vec2 f) {
    followTool(s, f);
    startLoop("steam_playing.mp3", false);
    for (int i = 1; i <= 10; ++i)
        water_drops[i]->runAction(eng::sequence(eng::DelayTime::create(kSteamWaits[i - 1]),
                                                GrowTo::create(kDropGrows, (sx + sy) / 2)));
    if (allDrops(1)) finishStep(s);
}

void spa_screen_playarea::startLoop(const char* file, bool stopOthers) {
    if (loop_sound_state != 1) return;
    loop_sound_state = 2;
    if (stopOthers) stopAllSounds();
    playLoopingSound(file);
}

// The common end of a step finished while dragging; the step's row says what it adds.
void spa_screen_playarea::finishStep(int s) {
    const spa::Step& tool = step(s);
    parkTool(s, 0);
    panel_tool[s]->setPosition(spot(tool.home));
    stopAllSounds();
    playSound(tool.finishSound);
    if (!tool.faceStays) character_overlay->setVisible(false);
    tool_using = spa::kNoTool;
    if (tool.pulsesStep) hintPulse(tool.pulsesStep);
    if (tool.celebrates) complition_particle();
    if (spa::turnsPage(s)) nextPage();
    tool_needto_use = s + 1;
    if (tool.touchPause > 0) touchPause(tool.touchPause);
    // The treatment is done: the settings panel folds out (or in, if the child had opened it).
    if (tool_needto_use == spa::kFinished && game_state.g_spa_setting_panel)
        game_state.g_spa_setting_panel->panel_clicked(game_state.g_spa_setting_panel->settingsButton());
}
