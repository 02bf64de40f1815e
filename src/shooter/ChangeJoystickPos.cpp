/*
 * Copies the anchor's world position to this object's rectangle once; the rectangle is checked
 * before the anchor, so at most one error is logged.
 */
#include "shooter/ChangeJoystickPos.h"

#include "platform/scene/World.h"

void ChangeJoystickPos::OnStart() {
    RectTransform* own = GetComponent<RectTransform>();
    if (!own) {
        GetWorld().ReportError(this, "Start", "no RectTransform on the stick: nothing to place");
        return;
    }
    if (!joystickpos) {
        GetWorld().ReportError(this, "Start", "no joystickpos anchor: the stick stays where the layout put it");
        return;
    }
    own->SetWorldPosition(joystickpos->WorldPosition());
}
