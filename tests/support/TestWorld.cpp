#include "support/TestWorld.h"

void TestWorld::Reset() {
    world.reset();
    Services services;
    services.log = &log;
    services.preferences = &prefs;
    services.http = &http;
    services.ads = &ads;
    services.webViews = &webViews;
    services.urls = &urls;
    services.review = &review;
    world = std::make_unique<World>(services);
    review.SetClock(&world->time);
}

void TestWorld::Run(double seconds, double dt) {
    // Count frames rather than summing, so the number of frames is exact.
    long frames = static_cast<long>(seconds / dt + 0.5);
    for (long i = 0; i < frames; ++i) world->Step(dt);
}
