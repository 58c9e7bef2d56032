#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace desktop {

// One line of a script. Coordinates are canvas units.
//
// A recorded session (--record) is a script too: its first lines say how the run started (seed,
// device language, first screen, saved entries), then every touch and key comes with the frame it
// reached the game in (`at F down X Y`), the steps of frames that were not 1/60 s (`dt F SECONDS`), and
// the last frame (`until F`), so the replay runs the same frames with the same input.
struct Command {
    // Until and Dt are frame-numbered lines of a recording; Seed, Language, Screen and Store say how a
    // recorded run started and stand only at the top of a file.
    enum class Kind {
        Tap,
        Down,
        Move,
        Up,
        Drag,
        KeyBack,
        Wait,
        Shot,
        Dump,
        Until,
        Dt,
        Seed,
        Language,
        Screen,
        Store
    } kind = Kind::Tap;
    float x = 0, y = 0, x2 = 0, y2 = 0;
    int steps = 0;
    double seconds = 0;
    float dt = 0;              // Dt: the step of the frames from `frame` on
    std::string name;          // shot or dump file, language code, screen name, store key
    std::uint64_t frame = 0;   // at/until/dt: the frame the line belongs to; 0 for the other lines
    std::uint64_t number = 0;  // Seed
    int value = 0;             // Store
    bool isStart() const { return kind >= Kind::Seed; }
};

struct ParsedLine {
    std::optional<Command> command;  // empty for blank and comment (#) lines
    std::string error;               // empty when the line was understood
};

ParsedLine parseScriptLine(const std::string& line);

// Checks the order of a script's lines as they come: the start lines before all others, and the
// frames of recorded lines never going back. An error text, empty when the line may follow.
class ScriptOrder {
  public:
    std::string next(const Command& command);

  private:
    bool started_ = false;
    std::uint64_t frame_ = 0;
};

// The shortest text that reads back as exactly this float (the recorder writes points and steps so).
std::string exactText(float value);

}  // namespace desktop
