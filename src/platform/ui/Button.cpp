/*
 * Checks the button's state, then runs its click listeners before returning.
 */
#include "platform/ui/Button.h"

bool Button::Click() {
    if (!interactable || !IsActiveAndEnabled()) return false;
    onClick.Invoke();
    return true;
}
