#pragma once
// InputAxes: the two virtual axes, "Horizontal" and "Vertical", as the host last set them.
//
//   Query    GetAxis(name): the axis's value in [-1, 1]; 0 until the host sets it
//   Names    IsAxis(name)
//   Setting  through HostInput::SetAxis, queued and delivered in the frame's input phase
//
// A member of HostInput (`world.input.axes`), created and destroyed with the World. A value
// stays until the host sets another (a held key or a tilted pad reads the same every
// frame); scene loads leave it alone. The host maps its devices to the axes.

#include <string_view>

class InputAxes {
public:
    static constexpr std::string_view kHorizontal = "Horizontal";
    static constexpr std::string_view kVertical = "Vertical";

    // The value of the axis `name`, in [-1, 1]. Any other name raises an engine error that
    // names it (caught and logged at the calling hook, like a missing reference).
    [[nodiscard]] float GetAxis(std::string_view name) const;
    // True for "Horizontal" and "Vertical" (case-sensitive).
    [[nodiscard]] static bool IsAxis(std::string_view name) { return Index(name) >= 0; }

private:
    friend class HostInput;
    // 0 for "Horizontal", 1 for "Vertical", -1 for any other name.
    [[nodiscard]] static int Index(std::string_view name);

    float values_[2] = {0, 0};
};
