// Seedable uniform pseudo-random integers (xoshiro256**), the same on every
// platform so that a seeded run of the game is reproducible.
#pragma once

#include <cstdint>

namespace eng {

class Random {
  public:
    explicit Random(uint64_t seed = 0x5eed) { reseed(seed); }
    void reseed(uint64_t seed);
    uint64_t next();
    // Uniform in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int range(int minInclusive, int maxExclusive);
    // Uniform in [0, 1).
    float value();

  private:
    uint64_t s_[4];
};

}  // namespace eng
