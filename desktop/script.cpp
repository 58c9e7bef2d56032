#include "desktop/script.h"

#include <array>
#include <charconv>
#include <cmath>
#include <sstream>
#include <vector>

#include "desktop/echo.h"
#include "desktop/screens.h"
#include "engine/core/number_text.h"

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
    {"language", Command::Kind::Language, 0, true, "language CODE"},
    {"screen", Command::Kind::Screen, 0, true, "screen NAME"},
};

// Lines whose first number is a frame or a seed, too big for the coordinate limit.
constexpr const char* kFrameUsage[] = {"until FRAME", "dt FRAME SECONDS", "seed N", "store KEY VALUE"};
// More frames than any session lasts (about 500 years at 60 a second).
constexpr std::uint64_t kMaxFrame = std::uint64_t(1) << 40;

bool toNumber(const std::string& word, double& out) {
    return eng::readNumber(word, out);
}

bool toWhole(const std::string& word, std::uint64_t& out) {
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc{} && end == word.data() + word.size();
}

bool toFrame(const std::string& word, std::uint64_t& out) {
    return toWhole(word, out) && out >= 1 && out <= kMaxFrame;
}

// Points are read as floats directly: a double rounded to float can miss the float that was written.
float toFloat(const std::string& word) {
    float f = 0;
    eng::readNumber(word, f);
    return f;
}

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() > tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

ParsedLine parseFrameLine(const std::vector<std::string>& words) {
    ParsedLine result;
    Command c;
    const std::string& word = words[0];
    const auto usage = [&](int i) {
        result.error = std::string("expected '") + kFrameUsage[i] + "'";
        return result;
    };
    if (word == "until") {
        if (words.size() != 2 || !toFrame(words[1], c.frame)) return usage(0);
        c.kind = Command::Kind::Until;
    } else if (word == "dt") {
        double seconds = 0;
        if (words.size() != 3 || !toFrame(words[1], c.frame) || !toNumber(words[2], seconds)) return usage(1);
        if (seconds <= 0 || seconds > 1) {
            result.error = "the SECONDS of a frame must be above 0 and at most 1";
            return result;
        }
        c.kind = Command::Kind::Dt;
        c.dt = toFloat(words[2]);
    } else if (word == "seed") {
        if (words.size() != 2 || !toWhole(words[1], c.number)) return usage(2);
        c.kind = Command::Kind::Seed;
    } else {
        double value = 0;
        // Every value a saved entry can hold, as a recording writes them.
        if (words.size() != 3 || !toNumber(words[2], value) || value != std::floor(value) ||
            value < -2147483648.0 || value > 2147483647.0)
            return usage(3);
        c.kind = Command::Kind::Store;
        c.name = words[1];
        c.value = int(value);
    }
    result.command = c;
    return result;
}

}  // namespace

ParsedLine parseScriptLine(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    ParsedLine result;
    if (words.empty() || words[0][0] == '#') return result;

    // A recorded touch or key: the rest of the line is an ordinary input line, given its frame.
    if (words[0] == "at") {
        std::uint64_t frame = 0;
        if (words.size() < 3 || !toFrame(words[1], frame)) {
            result.error = "expected 'at FRAME down|move|up X Y' or 'at FRAME key back'";
            return result;
        }
        std::string rest;
        for (std::size_t i = 2; i < words.size(); ++i) rest += words[i] + " ";
        result = parseScriptLine(rest);
        using Kind = Command::Kind;
        if (result.command && result.command->kind != Kind::Down && result.command->kind != Kind::Move &&
            result.command->kind != Kind::Up && result.command->kind != Kind::KeyBack) {
            result.command.reset();
            result.error = "only down, move, up and key lines can be given a frame";
        }
        if (result.command) result.command->frame = frame;
        return result;
    }
    for (const char* word : {"until", "dt", "seed", "store"})
        if (words[0] == word) return parseFrameLine(words);

    const Syntax* syntax = nullptr;
    for (const Syntax& s : kSyntax)
        if (words[0] == s.word) syntax = &s;
    if (!syntax) {
        result.error = "unknown command " + echoed(words[0]);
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
            result.error = echoed(words[std::size_t(i) + 1]) + " is not a number in '" + syntax->usage + "'";
            return result;
        }
        if (std::abs(n[i]) > kMaxCoordinate) {
            result.error = echoed(words[std::size_t(i) + 1]) + " is out of range in '" + syntax->usage + "'";
            return result;
        }
    }

    Command c;
    c.kind = syntax->kind;
    if (syntax->numbers >= 2) {
        c.x = toFloat(words[1]);
        c.y = toFloat(words[2]);
    }
    switch (c.kind) {
        case Command::Kind::Drag:
            c.x2 = toFloat(words[3]);
            c.y2 = toFloat(words[4]);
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
                result.error = "only 'key back' is known, got " + echoed("key " + words[1]);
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
        case Command::Kind::Language:
            if (words[1].size() < 2 || words[1].size() > 3) {
                result.error = "needs a language code such as en or de";
                return result;
            }
            c.name = words[1];
            break;
        case Command::Kind::Screen:
            if (!isFirstScreen(words[1])) {
                result.error = "the screen must be one of " + firstScreenNames();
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

std::string ScriptOrder::next(const Command& c) {
    if (c.isStart()) {
        if (started_) return "seed, language, screen and store lines belong at the top, before the others";
        return {};
    }
    started_ = true;
    if (c.frame == 0) return {};
    if (c.frame < frame_)
        return "frame " + std::to_string(c.frame) + " comes after frame " + std::to_string(frame_);
    frame_ = c.frame;
    return {};
}

std::string exactText(float value) {
    return eng::shortestText(value);
}

}  // namespace desktop
