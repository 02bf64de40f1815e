/*
 * Draws ints and floats from one shared engine, so each draw shifts the ones after it; an empty
 * int range or equal float bounds return early and leave the sequence untouched.
 */
#include "platform/scene/Random.h"

#include <algorithm>

int Random::Below(int bound) { return Range(0, bound); }

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    std::uniform_int_distribution<int> dist(min, maxExclusive - 1);
    return dist(engine_);
}

float Random::Range(float min, float max) {
    if (max < min) std::swap(min, max);
    if (max == min) return min;
    // Draw in [0, 1] inclusive so both bounds can come out.
    std::uint32_t bits = engine_();
    float t = static_cast<float>(static_cast<double>(bits) / static_cast<double>(std::mt19937::max()));
    return std::clamp(min + (max - min) * t, min, max);
}
