#pragma once
// Time: what a frame's components read through `world.time`. Written by World::Step only,
// except `timeScale`, which app code sets (0 freezes scaled time, waits and physics).

#include <cstdint>

struct Time {
    float timeScale = 1.0f;          // global scale of game time; app-set
    float deltaTime = 0.0f;          // scaled frame time, seconds
    float unscaledDeltaTime = 0.0f;  // frame time before scaling, seconds
    double time = 0.0;               // scaled game time since start, seconds
    double realtimeSinceStartup = 0; // real time since start, seconds (advanced by unscaled frame time)
    float fixedDeltaTime = 0.02f;    // length of one physics step, seconds
    std::uint64_t frameCount = 0;    // frames stepped so far
};
