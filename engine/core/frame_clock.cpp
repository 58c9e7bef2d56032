/*
 * Keeps the frame number in one variable shared by the whole program.
 */
#include "engine/core/frame_clock.h"

namespace eng {

namespace {
std::uint64_t frameNumber = 0;
}

std::uint64_t currentFrame() {
    return frameNumber;
}

void setCurrentFrame(std::uint64_t frame) {
    frameNumber = frame;
}

}  // namespace eng
