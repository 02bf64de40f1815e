#pragma once
// Root: holds the layout orientation and puts the screen in landscape-right at its first
// frame. One per scene that needs the orientation; not kept across scene loads. The first
// live Root registers in Root::instance; a later one destroys its own object.

#include "core/Orientation.h"
#include "platform/scene/Component.h"

class Root : public Component {
public:
    // The registered Root; never cleared, so it tests false once that Root is destroyed.
    static inline Ref<Root> instance;

    Orientation GameOrientation = Orientation::Portrait; // default Portrait; scene-set

    // Portrait layout; forbids auto-rotation to the other three orientations.
    void OrientationPortrait();
    // Does nothing.
    void OrientationLandscape();

protected:
    void OnCreate() override;
    void OnStart() override;
};
