#pragma once

#include <cstdint>
#include <string>

namespace desktop {

// The grown-ups' question asked before a link takes the player out of the game, the same question the
// Android host asks (android/.../ParentalGate.java): three digits spelled out as words, to be entered
// as numbers. A child who cannot read them cannot enter them, and a guess is right once in a thousand.
struct GateQuestion {
    std::string text;
    std::string answer;  // the three digits
};

// The question for a number; only its value modulo 1000 counts (leading zeros included).
GateQuestion gateQuestion(std::uint32_t number);
// A question from the system's random source, apart from the game's own seeded numbers.
GateQuestion randomGateQuestion();

}  // namespace desktop
