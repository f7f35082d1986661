#pragma once
// The engine's random generator: seedable, so play is reproducible.
#include <cmath>
#include <cstdint>
#include <random>

namespace eng {

// A well-mixed 64-bit value from any other: a seed per item (a replay, a sample) without a
// generator to carry along.
inline std::uint64_t split_mix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

class Random {
  public:
    explicit Random(std::uint64_t seed = 0x5a17a21) : engine_(seed) {}
    void seed(std::uint64_t s) { engine_.seed(s); }

    // A uniform integer in [min, max); min when the range is empty.
    std::int32_t range(std::int32_t min, std::int32_t max) {
        if (max <= min) return min;
        std::uniform_int_distribution<std::int64_t> d(min, std::int64_t(max) - 1);
        return std::int32_t(d(engine_));
    }
    // A uniform float in [min, max).
    float range_float(float min, float max) {
        if (!(max > min)) return min;
        std::uniform_real_distribution<float> d(min, max);
        // Rounding to float can land on max itself.
        float v = d(engine_);
        return v < max ? v : std::nextafter(max, min);
    }

  private:
    std::mt19937_64 engine_;
};

}  // namespace eng
