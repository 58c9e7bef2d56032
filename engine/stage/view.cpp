#include "engine/stage/view.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

View::ContextAttrs& attrs() {
    static View::ContextAttrs a;
    return a;
}

}  // namespace

Rect canvasInFrame(Size frame, Size canvas, FrameFit fit) {
    if (fit == FrameFit::Stretch || canvas.width <= 0 || canvas.height <= 0)
        return {0, 0, frame.width, frame.height};
    const float scale = std::min(frame.width / canvas.width, frame.height / canvas.height);
    const float w = std::round(canvas.width * scale), h = std::round(canvas.height * scale);
    return {std::floor((frame.width - w) / 2), std::floor((frame.height - h) / 2), w, h};
}

// Exact fit is the only policy the game knows: the design size is the visible size, whatever part of
// the window shows it.
void View::setDesignResolution(Size design, ResolutionPolicy) {
    design_ = design;
}

void View::setContextAttrs(ContextAttrs a) {
    attrs() = a;
}

View::ContextAttrs View::contextAttrs() {
    return attrs();
}

}  // namespace eng
