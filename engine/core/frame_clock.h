#pragma once

#include <cstdint>

namespace eng {

// Number of the frame being run (or of the last one run, between frames). Actions and timers started
// in frame N are first advanced in frame N + 1; the stage keeps this up to date.
std::uint64_t currentFrame();
void setCurrentFrame(std::uint64_t frame);

// Time comparisons of timers, actions and transitions allow this much, so a 1.0 s delay fires on
// frame 60 even though 60 · (1/60) is not exactly 1 in floating point.
inline constexpr double kTimeTolerance = 1e-6;

}  // namespace eng
