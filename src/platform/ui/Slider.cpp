#include "platform/ui/Slider.h"

#include "platform/math/Math.h"

#include <cmath>

float Slider::Constrain(float value) const {
    float lo = minValue < maxValue ? minValue : maxValue;
    float hi = minValue < maxValue ? maxValue : minValue;
    if (!wholeNumbers) return Clamp(value, lo, hi);
    // Rounded, then kept to the whole numbers within the range, so that the value stays
    // inside a range with fractional ends and constraining it again changes nothing.
    float wholeLo = std::ceil(lo);
    float wholeHi = std::floor(hi);
    if (wholeLo > wholeHi) return Clamp(std::round(value), lo, hi); // no whole number inside
    return Clamp(std::round(value), wholeLo, wholeHi);
}

void Slider::SetValue(float value) {
    if (std::isnan(value)) return;
    float before = Value();
    value_ = Constrain(value);
    if (value_ == before) return;
    onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float value) {
    if (std::isnan(value)) return;
    value_ = Constrain(value);
}

void Slider::SetRange(float min, float max) {
    minValue = min;
    maxValue = max;
    value_ = Constrain(value_);
}
