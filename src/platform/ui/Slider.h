#pragma once
// Slider: a value control with a range. Added to a UI object by the scene data.

#include "platform/scene/Component.h"
#include "platform/scene/Event.h"

class Slider : public Component {
public:
    Slider() : onValueChanged(this, "onValueChanged") {}

    float minValue = 0.0f;     // default 0; a range given with its ends swapped reads as the same range
    float maxValue = 1.0f;     // default 1
    bool wholeNumbers = false; // default false: when true, values are rounded to the nearest whole number in the range
    Event<float> onValueChanged; // the new value; scene bindings, then code listeners

    // The value, always within the current range (also after the scene data changed the
    // range fields directly).
    [[nodiscard]] float Value() const { return Constrain(value_); }
    // Sets the value kept within the range; listeners run when Value() changed.
    // A NaN is ignored.
    void SetValue(float value);
    // Same, without running listeners.
    void SetValueWithoutNotify(float value);
    // The range; the value is kept within it (without notifying).
    void SetRange(float min, float max);

private:
    [[nodiscard]] float Constrain(float value) const;
    float value_ = 0.0f;
};
