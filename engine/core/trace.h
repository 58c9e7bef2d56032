#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng {

// The text as a JSON string, quotes and escapes included.
std::string jsonString(const std::string& s);

// One observable event of a run: a log line, a sound call, a host call, a store write or a scene change.
// The desktop writes them as JSON lines (--trace); tests read them back.
struct TraceEvent {
    std::uint64_t frame = 0;
    std::string kind;  // "log", "sound", "host", "store", "scene", "input"
    std::string text;  // e.g. "playEffect click.mp3 loop=0 pitch=1 pan=0 gain=1", "showDialog ()V"
};

class Trace {
  public:
    static Trace& shared();

    void emit(const std::string& kind, const std::string& text);
    void setFrame(std::uint64_t frame) { frame_ = frame; }
    std::uint64_t frame() const { return frame_; }

    // Events are kept in memory only while recording (tests); listeners always see them.
    void setRecording(bool on) { recording_ = on; }
    const std::vector<TraceEvent>& events() const { return events_; }
    void clear() { events_.clear(); }

    // Called for every event as it happens (the desktop's trace file).
    using Listener = std::function<void(const TraceEvent&)>;
    int addListener(Listener listener);
    void removeListener(int id);

    static std::string toJson(const TraceEvent& e);

  private:
    std::uint64_t frame_ = 0;
    bool recording_ = false;
    std::vector<TraceEvent> events_;
    std::vector<std::pair<int, Listener>> listeners_;
    int nextId_ = 1;
};

}  // namespace eng
