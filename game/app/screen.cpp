/*
 * Gives screens their shared groundwork: placing images from design coordinates on the visible
 * area, passing touches to overridable handlers, and keeping the ids of looping sounds so leaving
 * can stop them. storeCanvas has to run before canvas or addImage, which read the sizes it stores.
 * The touch gate switches the stage's own dispatcher, so a closed gate holds until something opens
 * it again.
 */
#include "game/app/screen.h"

#include "engine/core/log.h"
#include "engine/stage/stage.h"
#include "game/app/launch_settings.h"
#include "game/app/sound.h"
#include "game/bridge/admob_helper.h"

namespace {
constexpr float kRewardedVideoGate = 0.8f;

void stopActionsBelow(eng::Node& node) {
    node.stopAllActions();
    for (eng::Node* child : node.children()) stopActionsBelow(*child);
}
}  // namespace

void Screen::menuCloseCallback(eng::Node*) {
    eng::Stage::get().end();
}

void Screen::set_touch_enable(float) {
    openTouchGate();
}

void Screen::watchRewardedVideo() {
    playSound("click.mp3");
    AdmobHelper::showVideo();
    closeTouchGate();
    // Without this timer the gate closed above would stay shut, whatever becomes of the video.
    reopenTouchGateAfter(kRewardedVideoGate);
}

void Screen::playLoopingSound(const char* file) {
    // The id is kept so that onExit can stop this loop alone.
    loops_.push_back(eng::Stage::get().audio().playEffect(file, true));
}

void Screen::stopAllSounds() {
    eng::Stage::get().audio().stopAllEffects();
    // The call above has ended the loops too, so their ids are no longer needed.
    loops_.clear();
}

// Only this screen's loops: a sound the next screen has started already plays on.
void Screen::onExit() {
    for (unsigned id : loops_) eng::Stage::get().audio().stopEffect(id);
    loops_.clear();
    eng::Layer::onExit();
}

void Screen::stopActionsOfTree() {
    stopActionsBelow(*this);
}

void Screen::storeCanvas() {
    const eng::Size visible = eng::Stage::get().visibleSize();
    W = visible.width;
    H = visible.height;
    // The axes scale separately: a visible size of 1536 by 1024 gives sx 2 and sy 1, stretching
    // images sideways.
    sx = W / launch::designWidth;
    sy = H / launch::designHeight;
}

eng::Vec2 Screen::canvas(float x, float y) const {
    // With W at 1536, a design x of 384 lands at 768.
    return {x * W / launch::designWidth, y * H / launch::designHeight};
}

eng::Sprite* Screen::addImage(const char* name, const std::string& file, eng::Vec2 canvasPoint) {
    eng::Sprite* sprite = addChild(eng::Sprite::create(file));
    // Callers get null when no sprite could be added, so they must check before using the result.
    if (!sprite) return nullptr;
    sprite->setName(name);
    sprite->setPosition(canvas(canvasPoint.x, canvasPoint.y));
    sprite->setScale(sx, sy);
    return sprite;
}

void Screen::registerTouchListener() {
    auto listener = std::make_unique<eng::TouchListener>();
    listener->onBegan = [this](const eng::Touch& t) { return onTouchBegan(t); };
    listener->onMoved = [this](const eng::Touch& t) { onTouchMoved(t); };
    listener->onEnded = [this](const eng::Touch& t) { onTouchEnded(t); };
    // A claimed touch still reaches the listeners below; only menus swallow.
    listener->swallowTouches = false;
    addTouchListener(std::move(listener));
}

void Screen::closeTouchGate() {
    eng::Stage::get().dispatcher().setEnabled(false);
}

void Screen::openTouchGate() {
    eng::Stage::get().dispatcher().setEnabled(true);
}

void Screen::reopenTouchGateAfter(float delay) {
    scheduleOnce("set_touch_enable", delay, [this](float dt) { set_touch_enable(dt); });
}

bool Screen::onTouchBegan(const eng::Touch&) {
    return true;
}

void Screen::onTouchMoved(const eng::Touch&) {}

void Screen::onTouchEnded(const eng::Touch& touch) {
    eng::log("x= %f  y = %f", static_cast<double>(touch.location.x), static_cast<double>(touch.location.y));
}

void Screen::onKeyReleased(eng::KeyCode key) {
    if (key != eng::KeyCode::Back) return;
    eng::log("You pressed back button");
    onBackKey();
}
