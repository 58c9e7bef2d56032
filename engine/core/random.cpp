/*
 * Expands a 64-bit seed into two state words and steps a xorshift generator over them for each
 * number. The shared instance seeds itself from the OS on first use.
 */
#include "engine/core/random.h"

#include <random>

namespace eng {

namespace {

std::uint64_t splitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

Random& Random::shared() {
    static Random random;
    return random;
}

Random::Random() {
    seedFromOs();
}

void Random::seed(std::uint64_t value) {
    // splitMix advances value by reference, so the two calls give different words from one seed.
    state_[0] = splitMix(value);
    state_[1] = splitMix(value);
}

void Random::seedFromOs() {
    std::random_device device;
    seed((std::uint64_t{device()} << 32) | device());
}

// xorshift128+; the high half is the better-mixed one.
std::uint32_t Random::next() {
    std::uint64_t s1 = state_[0];
    const std::uint64_t s0 = state_[1];
    state_[0] = s0;
    s1 ^= s1 << 23;
    state_[1] = s1 ^ s0 ^ (s1 >> 17) ^ (s0 >> 26);
    return static_cast<std::uint32_t>((state_[1] + s0) >> 32);
}

}  // namespace eng
