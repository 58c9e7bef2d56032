#pragma once

#include <optional>
#include <string>

namespace desktop {

// One line of a script. Coordinates are canvas units.
struct Command {
    enum class Kind { Tap, Down, Move, Up, Drag, KeyBack, Wait, Shot, Dump } kind = Kind::Tap;
    float x = 0, y = 0, x2 = 0, y2 = 0;
    int steps = 0;
    double seconds = 0;
    std::string name;  // shot or dump file
};

struct ParsedLine {
    std::optional<Command> command;  // empty for blank and comment (#) lines
    std::string error;               // empty when the line was understood
};

ParsedLine parseScriptLine(const std::string& line);

}  // namespace desktop
