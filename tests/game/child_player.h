#pragma once

#include <random>

#include "tests/support/harness.h"

// A simulated child of four: aims a few units off, drags at 12 to 25 units a frame, may hold a tool
// by its body rather than its working end, taps on anything, and now and then stops to look. When
// the hint hand shows, the child watches one loop and does the same, with the same aim errors.
namespace test {

struct ChildTraits {
    bool aimsWithBody = false;  // puts the tool's middle, not its working end, on what it works on
    double aim = 8;             // spread of the aim, canvas units
    double tapsAnywhere = 0.2;  // share of goes that are a tap somewhere on the screen
};

class Child {
  public:
    Child(Harness& h, unsigned seed);
    const ChildTraits& traits() const { return traits_; }
    int hintsFollowed() const { return hintsFollowed_; }

    // Plays the spa until the treatment is done or `limit` seconds of game time have passed (the go
    // under way then ends first); the seconds it played.
    double playSpa(double limit);
    // Plays the item panel of the running makeup or dress-up screen for `seconds`; the items put on.
    int playItems(double seconds);

  private:
    double now() const;
    double uniform(double from, double to);
    eng::Vec2 aimed(eng::Vec2 at);
    // The hand pressed while the child looked on: the child did what it showed. False: no hand.
    bool followHint();
    // A pause, cut short when the hand shows.
    void pause();
    void tapAnywhere();
    void tryStep(int step);
    void dragTo(eng::Vec2& finger, eng::Vec2 to);
    void rub(eng::Vec2& finger, double seconds, float reach);

    Harness& h_;
    std::mt19937 rng_;
    ChildTraits traits_;
    int hintsFollowed_ = 0;
    int fruitless_ = 0;  // goes in a row that did not finish the step
};

}  // namespace test
