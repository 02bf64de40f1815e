#pragma once
// Button: a clickable UI control. Added to a UI object by the scene data.

#include "platform/scene/Component.h"
#include "platform/scene/Event.h"

class Button : public Component {
public:
    Button() : onClick(this, "onClick") {}

    bool interactable = true; // default true: clicks are ignored while false
    Event<> onClick;          // scene bindings, then code listeners

    // A user's click: runs onClick when interactable and active and enabled.
    // Returns whether the click was taken.
    bool Click();
};
