#pragma once
// Random: the world's one seedable source of random numbers.

#include <cstdint>
#include <random>

class Random {
public:
    explicit Random(std::uint32_t seed = 12345) : engine_(seed) {}
    void Seed(std::uint32_t seed) { engine_.seed(seed); }

    // An int in [0, bound); 0 when bound <= 0.
    [[nodiscard]] int Below(int bound);
    // An int in [min, maxExclusive); min when the range is empty.
    [[nodiscard]] int Range(int min, int maxExclusive);
    // A float in the closed range [min, max] (the bounds in either order).
    [[nodiscard]] float Range(float min, float max);

private:
    std::mt19937 engine_;
};
