#include "desktop/script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <optional>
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

// More frames than any session lasts (about 500 years at 60 a second).
constexpr std::uint64_t kMaxFrame = std::uint64_t(1) << 40;

using Words = std::vector<std::string>;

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

Command commandOf(Command::Kind kind) {
    Command c;
    c.kind = kind;
    return c;
}

ParsedLine understood(const Command& c) {
    return {c, {}};
}

ParsedLine refused(std::string why) {
    return {std::nullopt, std::move(why)};
}

struct Syntax;
// Reads a line whose words are counted (and their coordinates checked) into its command.
using Reader = ParsedLine (*)(const Words& words, const Syntax& syntax);

// One command of the script language: its word, how it is written, its shape and how it is read.
struct Syntax {
    const char* word;
    const char* usage;
    int arguments;    // words after the command's own; -1: its reader counts them
    int coordinates;  // leading arguments that are canvas numbers, checked before the reader runs
    Reader read;
};

ParsedLine expected(const Syntax& syntax) {
    return refused(std::string("expected '") + syntax.usage + "'");
}

Command withPoint(Command::Kind kind, const Words& words) {
    Command c = commandOf(kind);
    c.x = toFloat(words[1]);
    c.y = toFloat(words[2]);
    return c;
}

template <Command::Kind kKind>
ParsedLine point(const Words& words, const Syntax&) {
    return understood(withPoint(kKind, words));
}

ParsedLine drag(const Words& words, const Syntax&) {
    Command c = withPoint(Command::Kind::Drag, words);
    c.x2 = toFloat(words[3]);
    c.y2 = toFloat(words[4]);
    double steps = 0;
    toNumber(words[5], steps);
    if (steps < 1 || steps > kMaxSteps || steps != std::floor(steps))
        return refused("STEPS must be a whole number from 1 to " + std::to_string(kMaxSteps));
    c.steps = int(steps);
    return understood(c);
}

ParsedLine key(const Words& words, const Syntax&) {
    if (words[1] != "back") return refused("only 'key back' is known, got " + echoed("key " + words[1]));
    return understood(commandOf(Command::Kind::KeyBack));
}

ParsedLine wait(const Words& words, const Syntax&) {
    Command c = commandOf(Command::Kind::Wait);
    toNumber(words[1], c.seconds);
    if (c.seconds < 0 || c.seconds > kMaxWait)
        return refused("SECONDS must be from 0 to " + std::to_string(int(kMaxWait)));
    return understood(c);
}

ParsedLine named(Command::Kind kind, const std::string& name) {
    Command c = commandOf(kind);
    c.name = name;
    return understood(c);
}

ParsedLine shot(const Words& words, const Syntax&) {
    if (!endsWith(words[1], ".png")) return refused("a screenshot name must end in .png");
    return named(Command::Kind::Shot, words[1]);
}

ParsedLine dump(const Words& words, const Syntax&) {
    return named(Command::Kind::Dump, words[1]);
}

ParsedLine language(const Words& words, const Syntax&) {
    if (words[1].size() < 2 || words[1].size() > 3) return refused("needs a language code such as en or de");
    return named(Command::Kind::Language, words[1]);
}

ParsedLine screen(const Words& words, const Syntax&) {
    if (!isFirstScreen(words[1])) return refused("the screen must be one of " + firstScreenNames());
    return named(Command::Kind::Screen, words[1]);
}

ParsedLine until(const Words& words, const Syntax& syntax) {
    Command c = commandOf(Command::Kind::Until);
    if (!toFrame(words[1], c.frame)) return expected(syntax);
    return understood(c);
}

ParsedLine dt(const Words& words, const Syntax& syntax) {
    Command c = commandOf(Command::Kind::Dt);
    double seconds = 0;
    if (!toFrame(words[1], c.frame) || !toNumber(words[2], seconds)) return expected(syntax);
    if (seconds <= 0 || seconds > 1) return refused("the SECONDS of a frame must be above 0 and at most 1");
    c.dt = toFloat(words[2]);
    return understood(c);
}

ParsedLine seed(const Words& words, const Syntax& syntax) {
    Command c = commandOf(Command::Kind::Seed);
    if (!toWhole(words[1], c.number)) return expected(syntax);
    return understood(c);
}

ParsedLine store(const Words& words, const Syntax& syntax) {
    double value = 0;
    // Every value a saved entry can hold, as a recording writes them.
    if (!toNumber(words[2], value) || value != std::floor(value) || value < -2147483648.0 ||
        value > 2147483647.0)
        return expected(syntax);
    Command c = commandOf(Command::Kind::Store);
    c.name = words[1];
    c.value = int(value);
    return understood(c);
}

// A recorded touch or key: the rest of the line is an ordinary input line, given its frame.
ParsedLine at(const Words& words, const Syntax& syntax) {
    std::uint64_t frame = 0;
    if (words.size() < 3 || !toFrame(words[1], frame)) return expected(syntax);
    std::string rest;
    for (std::size_t i = 2; i < words.size(); ++i) rest += words[i] + " ";
    ParsedLine result = parseScriptLine(rest);
    using Kind = Command::Kind;
    if (result.command && result.command->kind != Kind::Down && result.command->kind != Kind::Move &&
        result.command->kind != Kind::Up && result.command->kind != Kind::KeyBack)
        return refused("only down, move, up and key lines can be given a frame");
    if (result.command) result.command->frame = frame;
    return result;
}

// The frame and seed numbers of a recording's lines go past the coordinates' limit: they are read
// by their own readers.
constexpr Syntax kSyntax[] = {
    {"tap", "tap X Y", 2, 2, point<Command::Kind::Tap>},
    {"down", "down X Y", 2, 2, point<Command::Kind::Down>},
    {"move", "move X Y", 2, 2, point<Command::Kind::Move>},
    {"up", "up X Y", 2, 2, point<Command::Kind::Up>},
    {"drag", "drag X1 Y1 X2 Y2 STEPS", 5, 5, drag},
    {"key", "key back", 1, 0, key},
    {"wait", "wait SECONDS", 1, 1, wait},
    {"shot", "shot NAME.png", 1, 0, shot},
    {"dump", "dump NAME.json", 1, 0, dump},
    {"language", "language CODE", 1, 0, language},
    {"screen", "screen NAME", 1, 0, screen},
    {"at", "at FRAME down|move|up X Y' or 'at FRAME key back", -1, 0, at},
    {"until", "until FRAME", 1, 0, until},
    {"dt", "dt FRAME SECONDS", 2, 0, dt},
    {"seed", "seed N", 1, 0, seed},
    {"store", "store KEY VALUE", 2, 0, store},
};

// The first coordinate that is not a number or out of reach, as an error; none when all are fine.
std::optional<ParsedLine> badCoordinate(const Words& words, const Syntax& syntax) {
    for (std::size_t i = 1; i <= std::size_t(syntax.coordinates); ++i) {
        double n = 0;
        if (!toNumber(words[i], n))
            return refused(echoed(words[i]) + " is not a number in '" + syntax.usage + "'");
        if (std::abs(n) > kMaxCoordinate)
            return refused(echoed(words[i]) + " is out of range in '" + syntax.usage + "'");
    }
    return std::nullopt;
}

}  // namespace

ParsedLine parseScriptLine(const std::string& line) {
    std::istringstream in(line);
    Words words;
    for (std::string w; in >> w;) words.push_back(w);
    if (words.empty() || words[0][0] == '#') return {};
    const auto syntax = std::find_if(std::begin(kSyntax), std::end(kSyntax),
                                     [&](const Syntax& s) { return words[0] == s.word; });
    if (syntax == std::end(kSyntax)) return refused("unknown command " + echoed(words[0]));
    if (syntax->arguments >= 0 && words.size() - 1 != std::size_t(syntax->arguments))
        return expected(*syntax);
    if (std::optional<ParsedLine> bad = badCoordinate(words, *syntax)) return *bad;
    return syntax->read(words, *syntax);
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
