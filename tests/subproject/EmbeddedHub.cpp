// The embedding program: a World on the hub's backends, with an app component, stepped once.

#include "backends/ConsoleLog.h"
#include "backends/MemoryPreferences.h"
#include "backends/SimulatedAdService.h"
#include "core/Root.h"
#include "platform/scene/World.h"

#include <cstdio>

int main() {
    ConsoleLog log;
    MemoryPreferences prefs;
    SimulatedAdService ads;
    Services services;
    services.log = &log;
    services.preferences = &prefs;
    services.ads = &ads;

    World world(services);
    log.SetClock(&world.time);
    world.CreateObject("Root").AddComponent<Root>();
    world.Step(0.02);

    // Root turns the screen at its first frame.
    const ScreenOrientation orientation = world.screen.Orientation();
    if (world.time.frameCount != 1 || orientation != ScreenOrientation::LandscapeRight) {
        std::fprintf(stderr, "the embedded World did not run its frame\n");
        return 1;
    }
    std::printf("embedded hub: one frame stepped, screen %s\n", ScreenOrientationName(orientation));
    return 0;
}
