#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "desktop/script.h"

namespace eng {
class Stage;
}

namespace desktop {

// Whether the game still answers after a burst of the random player: within 2 s of game time (not
// counting transitions, which hold input off by design) the back key must act, and then a tap on a
// visible button must change something. The key acts when "You pressed back button" is logged in the
// frame it arrives in. A tap changes something when it makes a sound, a host call, a store write or a
// scene change, or logs the screen's touch-up line for its point. A screen that shuts out input for a
// while (a touch gate, the main menu's first second without the back key) passes once it opens again.
// The back key comes first because it never closes the gate, where a button may close it for seconds.
class AnswerCheck {
  public:
    using Run = std::function<void(const Command&)>;
    AnswerCheck(eng::Stage& stage, Run run);
    ~AnswerCheck();
    AnswerCheck(const AnswerCheck&) = delete;
    AnswerCheck& operator=(const AnswerCheck&) = delete;

    // Tries until both have answered or the time is up; empty when both answered, otherwise what did
    // not. Stops early, with an empty answer, when the game ends.
    std::string check();
    std::uint64_t probes() const { return probes_; }

  private:
    bool backActs();
    bool tapChangesSomething(int attempt);
    // Runs a command, counting the frames it took against the time left, except those of transitions.
    void step(const Command& command);
    void pause();
    bool timeLeft() const;

    eng::Stage& stage_;
    Run run_;
    int listener_ = 0;
    // What the trace showed since the last probe was sent.
    bool backHeard_ = false, changed_ = false;
    std::string touchLine_;
    int framesLeft_ = 0;
    std::uint64_t probes_ = 0;
};

}  // namespace desktop
