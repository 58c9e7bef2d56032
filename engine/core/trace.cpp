/*
 * Stamps each emitted event with the current frame, stores it while recording and hands it to the
 * listeners in the order they were added. Events can also be turned into one-line JSON.
 */
#include "engine/core/trace.h"

#include <algorithm>
#include <cstdio>

namespace eng {

Trace& Trace::shared() {
    static Trace trace;
    return trace;
}

void Trace::emit(const std::string& kind, const std::string& text) {
    TraceEvent event{frame_, kind, text};
    if (recording_) events_.push_back(event);
    // A listener may remove itself while being called.
    const auto listeners = listeners_;
    // Walking the copy means a listener added during this call first hears the next event, and one
    // removed during it still hears this one.
    for (const auto& [id, listener] : listeners) listener(event);
}

int Trace::addListener(Listener listener) {
    listeners_.emplace_back(nextId_, std::move(listener));
    // Returns the id just stored, then moves on, so a removed listener's id is not handed out
    // again.
    return nextId_++;
}

void Trace::removeListener(int id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

std::string jsonString(const std::string& s) {
    std::string out = "\"";
    for (const char ch : s) {
        // Unsigned, so that UTF-8 bytes from 0x80 up do not compare as below 0x20 where char is
        // signed.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += ch;
                }
        }
    }
    return out + "\"";
}

std::string Trace::toJson(const TraceEvent& e) {
    return "{\"frame\":" + std::to_string(e.frame) + ",\"kind\":" + jsonString(e.kind) +
           ",\"text\":" + jsonString(e.text) + "}";
}

}  // namespace eng
