/*
 * Passes each value set here through Constrain; SetValue alone notifies listeners.
 */
#include "platform/Slider.h"

#include "platform/Math.h"

#include <cmath>

float Slider::Constrain(float value) const {
    // The limits may come in either order: 10 and 0 clamp like 0 and 10.
    float lo = minValue < maxValue ? minValue : maxValue;
    float hi = minValue < maxValue ? maxValue : minValue;
    float v = Clamp(value, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float value) {
    float v = Constrain(value);
    // Compared after constraining, so in a range of 0 to 1, setting 5 and then 9 notifies at most
    // once.
    if (v == value_) return;
    value_ = v;
    onValueChanged.Invoke(v);
}

void Slider::SetValueWithoutNotify(float value) { value_ = Constrain(value); }

void Slider::SetRange(float min, float max) {
    minValue = min;
    maxValue = max;
    value_ = Constrain(value_);
}
