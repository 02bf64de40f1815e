#pragma once
// Layout orientation of the remote game card's panels; it never rotates the screen.
// Code assigns only these two values; scene data may hold another integer.

enum class Orientation : int {
    Portrait = 0,
    Landscape = 1,
};
