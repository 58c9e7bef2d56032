/*
 * Finds out whether a running game still reacts, by sending it back keys and then taps through the
 * run callback and watching the shared trace for their effects. The listener only sets flags; a
 * probe clears its flag, runs one command and reads the flag again, so an effect counts only if it
 * is traced while that command runs. Both phases draw on one allowance of frames.
 */
#include "desktop/monkey_answer.h"

#include <cstdio>
#include <vector>

#include "desktop/monkey_targets.h"
#include "engine/core/scene.h"
#include "engine/core/trace.h"
#include "engine/stage/stage.h"
#include "engine/stage/transitions.h"

namespace desktop {

namespace {

constexpr int kFramesToAnswer = 120;  // 2 s
constexpr int kFramesBetweenProbes = 4;

}  // namespace

AnswerCheck::AnswerCheck(eng::Stage& stage, Run run) : stage_(stage), run_(std::move(run)) {
    // The listener captures this, so it must be removed before the object is gone; the destructor
    // does that.
    listener_ = eng::Trace::shared().addListener([this](const eng::TraceEvent& e) {
        if (e.kind == "log") {
            if (e.text == "You pressed back button") backHeard_ = true;
            if (e.text == touchLine_) changed_ = true;
        } else if (e.kind == "sound" || e.kind == "host" || e.kind == "store" || e.kind == "scene") {
            changed_ = true;
        }
    });
}

AnswerCheck::~AnswerCheck() {
    eng::Trace::shared().removeListener(listener_);
}

std::string AnswerCheck::check() {
    // Shared by both phases: if the back key takes 50 counted frames to act, the taps have 70
    // left.
    framesLeft_ = kFramesToAnswer;
    bool back = false;
    while (timeLeft() && !(back = backActs())) pause();
    if (stage_.hasEnded()) return {};
    if (!back) return "the back key did nothing for 2 s";
    bool tap = false;
    for (int attempt = 0; timeLeft() && !(tap = tapChangesSomething(attempt)); ++attempt) pause();
    if (stage_.hasEnded() || tap) return {};
    return "no tap on a visible button changed anything for 2 s";
}

bool AnswerCheck::backActs() {
    backHeard_ = false;
    Command c;
    c.kind = Command::Kind::KeyBack;
    step(c);
    ++probes_;
    return backHeard_;
}

// The buttons, tools, arrows and thumbnails from the topmost down, one an attempt, then any other
// target: the topmost are what a popup shows over its screen.
bool AnswerCheck::tapChangesSomething(int attempt) {
    Command c;
    c.kind = Command::Kind::Tap;
    c.x = 384;
    c.y = 512;
    if (eng::Scene* scene = stage_.runningScene()) {
        std::vector<MonkeyTarget> targets = findMonkeyTargets(*scene);
        std::vector<MonkeyTarget> order;
        for (auto it = targets.rbegin(); it != targets.rend(); ++it)
            if (it->weight >= 3) order.push_back(*it);
        for (auto it = targets.rbegin(); it != targets.rend(); ++it)
            if (it->weight < 3) order.push_back(*it);
        if (!order.empty()) {
            // The list is rebuilt for each attempt and the index wraps: with 3 targets, attempts 0
            // to 4 tap entries 0, 1, 2, 0, 1.
            const eng::Rect& box = order[std::size_t(attempt) % order.size()].box;
            c.x = box.midX();
            c.y = box.midY();
        }
    }
    char line[96];
    // Compared whole with the logged text, so spacing and decimals matter: a tap at 384, 512
    // expects "x= 384.000000  y = 512.000000".
    std::snprintf(line, sizeof line, "x= %f  y = %f", double(c.x), double(c.y));
    touchLine_ = line;
    changed_ = false;
    step(c);
    touchLine_.clear();
    ++probes_;
    return changed_;
}

void AnswerCheck::step(const Command& command) {
    const std::uint64_t before = stage_.frameCount();
    run_(command);
    // The scene is looked at after the command has run, so a command that ends inside a transition
    // costs nothing, even if it began before it.
    if (!dynamic_cast<eng::TransitionScene*>(stage_.runningScene()))
        framesLeft_ -= int(stage_.frameCount() - before);
}

void AnswerCheck::pause() {
    Command c;
    c.kind = Command::Kind::Wait;
    c.seconds = 1.0 / 60;
    for (int i = 0; i < kFramesBetweenProbes && timeLeft(); ++i) step(c);
}

bool AnswerCheck::timeLeft() const {
    return framesLeft_ > 0 && !stage_.hasEnded();
}

}  // namespace desktop
