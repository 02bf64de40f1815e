#pragma once
// ChangeJoystickPos: puts its UI object's rectangle (a stick) on a scene-set anchor, once, at
// its first frame; later layout changes do not move it again. Added by the scene data to a UI
// object; destroyed with it. A missing anchor or rectangle is logged as an error and the
// stick stays where the layout put it.

#include "platform/scene/Component.h"
#include "platform/ui/RectTransform.h"

class ChangeJoystickPos : public Component {
public:
    Ref<RectTransform> joystickpos; // scene-set: the anchor whose world position the rectangle takes

protected:
    void OnStart() override;
};
