#include "core/Root.h"

#include "platform/scene/World.h"

void Root::OnCreate() {
    if (instance && instance.Get() != this) {
        GetWorld().Destroy(Owner());
        return;
    }
    instance = this;
}

void Root::OnStart() { GetWorld().screen.SetOrientation(ScreenOrientation::LandscapeRight); }

void Root::OrientationPortrait() {
    GameOrientation = Orientation::Portrait;
    Screen& screen = GetWorld().screen;
    screen.autorotateToPortraitUpsideDown = false;
    screen.autorotateToLandscapeLeft = false;
    screen.autorotateToLandscapeRight = false;
}

void Root::OrientationLandscape() {}
