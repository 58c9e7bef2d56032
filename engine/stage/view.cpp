#include "engine/stage/view.h"

namespace eng {

namespace {

View::ContextAttrs& attrs() {
    static View::ContextAttrs a;
    return a;
}

}  // namespace

// Exact fit is the only policy: the canvas is stretched onto the window, so the design size is the
// visible size.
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
