// A simulated child plays the activities with the hint hand, and (for the figures beside it) without.
// CI plays a few children; QUILLORA_CHILD_SEEDS=20 plays twenty, and QUILLORA_CHILD_REPORT=1 also
// plays each without hints and prints both.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "game/activities/common/hint_hand.h"
#include "game/activities/dressup/dressup_playarea.h"
#include "game/activities/makeup/makeup_screen_playarea.h"
#include "game/activities/spa/spa_screen_playarea.h"
#include "game/app/game_state.h"
#include "tests/game/child_player.h"
#include "tests/game/spa_player.h"

namespace test {
namespace {

// Seconds handed to Child::playSpa as its limit. The comparison run without hints gets twice this,
// 360 s.
constexpr double kSpaLimit = 180;
constexpr double kItemSeconds = 60;

// Unset gives 3. The tests count seeds from 1 up to and including this number, so 3 plays seeds 1,
// 2 and 3, and 0 plays none.
unsigned seeds() {
    const char* n = std::getenv("QUILLORA_CHILD_SEEDS");
    return n ? static_cast<unsigned>(std::atoi(n)) : 3;
}
// Only the variable's presence counts, not its value: setting it to 0 turns the report on as well.
bool report() {
    return std::getenv("QUILLORA_CHILD_REPORT") != nullptr;
}

// Sets the global hint switch for as long as the object lives. The destructor puts it back to
// true, not to what it was before, so a run without hints cannot leave them off for the next test.
struct HintsOff {
    explicit HintsOff(bool off) { hint::enabled = !off; }
    ~HintsOff() { hint::enabled = true; }
};

struct SpaRun {
    double seconds;
    bool done;
    int step;
    int hints;
};

// The switch and the game state are set before the scene is built, and one frame runs before the
// child starts. The screen is looked up again after play: if it is gone, step is 0 and the run
// counts as not done. Done means step 16, the one after the fifteenth and last tool.
SpaRun spaRun(unsigned seed, bool withoutHints, double limit) {
    HintsOff off(withoutHints);
    resetGameState();
    Harness h;
    h.run(spa_screen_playarea::createScene());
    h.frames(1);
    Child child(h, seed);
    const double seconds = child.playSpa(limit);
    const int step = spaScreen(h) ? spaScreen(h)->toolNeedToUse() : 0;
    return {seconds, step == 16, step, child.hintsFollowed()};
}

// Gives back what Child::playItems counts in kItemSeconds. Each call resets the game state and
// builds its own Harness, so no run leans on an earlier one.
template <class Screen>
int itemsRun(unsigned seed, bool withoutHints) {
    HintsOff off(withoutHints);
    resetGameState();
    Harness h;
    h.run(Screen::createScene());
    h.frames(1);
    return Child(h, seed).playItems(kItemSeconds);
}

TEST(HintChild, FinishesTheSpaWithinThreeMinutesWhateverItsAim) {
    for (unsigned seed = 1; seed <= seeds(); ++seed) {
        const SpaRun with = spaRun(seed, false, kSpaLimit);
        EXPECT_TRUE(with.done && with.seconds <= kSpaLimit)
            << "seed " << seed << " at step " << with.step << " after " << with.seconds << " s";
        if (report()) {
            const SpaRun without = spaRun(seed, true, 2 * kSpaLimit);
            // The word after the seed comes from its parity here, not from the Child: seed 2
            // prints body, seed 3 prints tip.
            std::printf("spa seed %2u %s: hints %5.1f s (%s, %d hints)  no hints %5.1f s (%s, step %d)\n",
                        seed, seed % 2 == 0 ? "body" : "tip ", with.seconds, with.done ? "done" : "NOT DONE",
                        with.hints, without.seconds, without.done ? "done" : "not done", without.step);
        }
    }
}

TEST(HintChild, PutsOnItemsInMakeupAndDressUp) {
    for (unsigned seed = 1; seed <= seeds(); ++seed) {
        const int makeup = itemsRun<Makeup_screen_playarea>(seed, false);
        const int dressup = itemsRun<Dressup_playarea>(seed, false);
        EXPECT_GT(makeup, 0) << "seed " << seed;
        EXPECT_GT(dressup, 0) << "seed " << seed;
        if (report()) {
            // The two runs without hints are played inside the argument list. C++ leaves their
            // order open, which does no harm because each run starts from a fresh state.
            std::printf("items seed %2u: makeup %d, dress-up %d in %.0f s with hints; %d, %d without\n", seed,
                        makeup, dressup, kItemSeconds, itemsRun<Makeup_screen_playarea>(seed, true),
                        itemsRun<Dressup_playarea>(seed, true));
        }
    }
}

}  // namespace
}  // namespace test
