/*
 * Turns a number into three digits spelled out and the text that answers them; the random variant
 * only supplies the number.
 */
#include "desktop/parental_gate.h"

#include <array>
#include <random>

namespace desktop {

namespace {
constexpr std::array<const char*, 10> kWords{"zero", "one", "two",   "three", "four",
                                             "five", "six", "seven", "eight", "nine"};
}

GateQuestion gateQuestion(std::uint32_t number) {
    const std::uint32_t n = number % 1000;
    GateQuestion q;
    // For 1042, n is 42 and the answer "042": each place is taken separately, so leading zeros
    // stay.
    q.answer = {char('0' + n / 100), char('0' + n / 10 % 10), char('0' + n % 10)};
    q.text = std::string("For grown-ups: to go on, enter the numbers ") + kWords[n / 100] + ", " +
             kWords[n / 10 % 10] + ", " + kWords[n % 10] + ".";
    return q;
}

GateQuestion randomGateQuestion() {
    std::random_device device;
    return gateQuestion(device());
}

}  // namespace desktop
