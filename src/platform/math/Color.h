#pragma once
// Color: a linear RGBA colour, each channel in [0, 1]. Used by images and render data.
//
//   Constants   White, Black, Clear

struct Color {
    float r = 0; // default 0
    float g = 0; // default 0
    float b = 0; // default 0
    float a = 1; // default 1: opaque, so Color{r, g, b} is seen

    [[nodiscard]] static constexpr Color White() { return {1, 1, 1, 1}; }
    [[nodiscard]] static constexpr Color Black() { return {0, 0, 0, 1}; }
    // Fully transparent.
    [[nodiscard]] static constexpr Color Clear() { return {0, 0, 0, 0}; }

    friend constexpr bool operator==(const Color&, const Color&) = default;
};
