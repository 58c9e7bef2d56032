/*
 * Turns each touch or key into one short line of text and emits it to the shared trace.
 */
#include "engine/input/input_trace.h"

#include <cstdio>

#include "engine/core/trace.h"

namespace eng {

void traceTouch(TouchPhase phase, Vec2 canvas) {
    // Indexed by the phase's value, so the order must follow TouchPhase: Up is 2 and gives "up".
    static constexpr const char* names[] = {"down", "move", "up", "cancel"};
    char text[96];
    std::snprintf(text, sizeof text, "touch %s %.2f %.2f", names[int(phase)], double(canvas.x),
                  double(canvas.y));
    Trace::shared().emit("input", text);
}

void traceKey(KeyCode key) {
    if (key == KeyCode::Back) {
        Trace::shared().emit("input", "key back");
        return;
    }
    Trace::shared().emit("input", "key " + std::to_string(int(key)));
}

}  // namespace eng
