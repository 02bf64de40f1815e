#pragma once
// Slider: a value control with a range. Added to a UI object by the scene data.

#include "platform/Component.h"
#include "platform/Event.h"

class Slider : public Component {
public:
    Slider() : onValueChanged(this, "onValueChanged") {}

    float minValue = 0.0f;     // default 0
    float maxValue = 1.0f;     // default 1
    bool wholeNumbers = false; // default false: values are rounded when true
    Event<float> onValueChanged;

    [[nodiscard]] float Value() const { return value_; }
    // Sets the value kept within the range; listeners run when it changed.
    void SetValue(float value);
    // Same, without running listeners.
    void SetValueWithoutNotify(float value);
    // The range; the value is kept within it (without notifying).
    void SetRange(float min, float max);

private:
    [[nodiscard]] float Constrain(float value) const;
    float value_ = 0.0f;
};
