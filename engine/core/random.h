#pragma once

#include <cstdint>

namespace eng {

// The one source of uniform 32-bit random numbers. Seeded from the OS unless seed() is called.
class Random {
  public:
    static Random& shared();

    void seed(std::uint64_t value);
    void seedFromOs();
    std::uint32_t next();

  private:
    Random();
    std::uint64_t state_[2];
};

}  // namespace eng
