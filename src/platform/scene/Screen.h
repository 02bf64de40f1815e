#pragma once
// Screen: the device screen's state as the app sets and reads it. Headless, so it only
// holds values; a real host would apply them.

#include <cstdint>

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

[[nodiscard]] const char* ScreenOrientationName(ScreenOrientation o);

struct Screen {
    int width = 1920;                 // pixels
    int height = 1080;                // pixels
    bool autorotateToPortrait = true; // auto-rotation permissions
    bool autorotateToPortraitUpsideDown = true;
    bool autorotateToLandscapeLeft = true;
    bool autorotateToLandscapeRight = true;
    int targetFrameRate = -1;         // -1: the platform's default
    int vSyncCount = 1;               // 0: vertical sync off

    [[nodiscard]] ScreenOrientation Orientation() const { return orientation_; }
    // Sets the orientation; counted, so a test can tell how often it was set.
    void SetOrientation(ScreenOrientation o) {
        orientation_ = o;
        ++orientationSets_;
    }
    [[nodiscard]] int OrientationSets() const { return orientationSets_; }

private:
    ScreenOrientation orientation_ = ScreenOrientation::Portrait;
    int orientationSets_ = 0;
};
