/*
 * Turns a screen orientation into the name of its enumerator; a value outside the enum, such as
 * one from a cast, gives "?".
 */
#include "platform/scene/Screen.h"

const char* ScreenOrientationName(ScreenOrientation o) {
    switch (o) {
    case ScreenOrientation::Portrait: return "Portrait";
    case ScreenOrientation::PortraitUpsideDown: return "PortraitUpsideDown";
    case ScreenOrientation::LandscapeLeft: return "LandscapeLeft";
    case ScreenOrientation::LandscapeRight: return "LandscapeRight";
    case ScreenOrientation::AutoRotation: return "AutoRotation";
    }
    return "?";
}
