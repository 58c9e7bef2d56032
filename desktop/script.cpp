#include "desktop/script.h"

#include <charconv>
#include <cmath>
#include <sstream>
#include <vector>

namespace desktop {

namespace {

// Longest wait and most drag steps one line may ask for.
constexpr double kMaxWait = 3600;
constexpr int kMaxSteps = 10000;
// Farther than any point a finger could reach, and still exact as a float.
constexpr double kMaxCoordinate = 1e6;

struct Syntax {
    const char* word;
    Command::Kind kind;
    int numbers;  // count of numeric arguments
    bool name;    // takes a file name
    const char* usage;
};

constexpr Syntax kSyntax[] = {
    {"tap", Command::Kind::Tap, 2, false, "tap X Y"},
    {"down", Command::Kind::Down, 2, false, "down X Y"},
    {"move", Command::Kind::Move, 2, false, "move X Y"},
    {"up", Command::Kind::Up, 2, false, "up X Y"},
    {"drag", Command::Kind::Drag, 5, false, "drag X1 Y1 X2 Y2 STEPS"},
    {"key", Command::Kind::KeyBack, 0, true, "key back"},
    {"wait", Command::Kind::Wait, 1, false, "wait SECONDS"},
    {"shot", Command::Kind::Shot, 0, true, "shot NAME.png"},
    {"dump", Command::Kind::Dump, 0, true, "dump NAME.json"},
};

bool toNumber(const std::string& word, double& out) {
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc{} && end == word.data() + word.size() && std::isfinite(out);
}

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() > tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

ParsedLine parseScriptLine(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    ParsedLine result;
    if (words.empty() || words[0][0] == '#') return result;

    const Syntax* syntax = nullptr;
    for (const Syntax& s : kSyntax)
        if (words[0] == s.word) syntax = &s;
    if (!syntax) {
        result.error = "unknown command '" + words[0] + "'";
        return result;
    }
    const std::size_t expected = std::size_t(syntax->numbers) + (syntax->name ? 1 : 0);
    if (words.size() - 1 != expected) {
        result.error = std::string("expected '") + syntax->usage + "'";
        return result;
    }
    double n[5] = {};
    for (int i = 0; i < syntax->numbers; ++i) {
        if (!toNumber(words[std::size_t(i) + 1], n[i])) {
            result.error = "'" + words[std::size_t(i) + 1] + "' is not a number in '" + syntax->usage + "'";
            return result;
        }
        if (std::abs(n[i]) > kMaxCoordinate) {
            result.error = "'" + words[std::size_t(i) + 1] + "' is out of range in '" + syntax->usage + "'";
            return result;
        }
    }

    Command c;
    c.kind = syntax->kind;
    c.x = float(n[0]);
    c.y = float(n[1]);
    switch (c.kind) {
        case Command::Kind::Drag:
            c.x2 = float(n[2]);
            c.y2 = float(n[3]);
            if (n[4] < 1 || n[4] > kMaxSteps || n[4] != std::floor(n[4])) {
                result.error = "STEPS must be a whole number from 1 to " + std::to_string(kMaxSteps);
                return result;
            }
            c.steps = int(n[4]);
            break;
        case Command::Kind::Wait:
            if (n[0] < 0 || n[0] > kMaxWait) {
                result.error = "SECONDS must be from 0 to " + std::to_string(int(kMaxWait));
                return result;
            }
            c.seconds = n[0];
            break;
        case Command::Kind::KeyBack:
            if (words[1] != "back") {
                result.error = "only 'key back' is known, got 'key " + words[1] + "'";
                return result;
            }
            break;
        case Command::Kind::Shot:
            if (!endsWith(words[1], ".png")) {
                result.error = "a screenshot name must end in .png";
                return result;
            }
            c.name = words[1];
            break;
        case Command::Kind::Dump:
            c.name = words[1];
            break;
        default:
            break;
    }
    result.command = c;
    return result;
}

}  // namespace desktop
