#pragma once
// HostInput: what the host (a window, the scenario, a test) gives between frames.
//
//   Queue      Click, SetSlider, PointerDown/Move/Up, SetAxis: queued at once, delivered in
//              the next frame
//   Delivery   World::Step's input phase, after that frame's first-frame hooks, in queue order
//   State      pointer (hit-testing, the pointer between its events), axes (the input axes)
//   Query      Pending
//
// A member of the World (`world.input`), created and destroyed with it. Input aimed at a
// component that is destroyed before delivery is dropped, and its result (if asked) is false.
// Queuing, rather than calling at once, lets a scene loaded at the end of one frame run its
// first-frame hooks before the user's next input reaches it.

#include "platform/input/InputAxes.h"
#include "platform/input/Pointer.h"
#include "platform/math/Math.h"
#include "platform/scene/Ref.h"

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

class Button;
class Slider;
class World;

class HostInput {
public:
    // A user's click of `button`; `result` hears whether the button took it.
    void Click(Button& button, std::function<void(bool clicked)> result = {});
    // A user's move of `slider` to `value` (kept within the slider's range).
    void SetSlider(Slider& slider, float value);

    // The pointer at a screen point (pixels, origin lower-left): pressed, moved, released.
    // Routed as Pointer.h says, when delivered.
    void PointerDown(Vector2 screenPoint);
    void PointerMove(Vector2 screenPoint);
    void PointerUp(Vector2 screenPoint);

    // The host's value for the input axis `name` ("Horizontal" or "Vertical"); `axes`
    // reads it from its delivery on. A value outside [-1, 1] is clamped (infinities too);
    // a NaN or another name is dropped at once and the call returns false.
    bool SetAxis(std::string_view name, float value);

    // Hit-testing and the state of the pointer between its events.
    PointerInput pointer;
    // The input axes as delivered so far.
    InputAxes axes;

    // Input queued and not yet delivered.
    [[nodiscard]] std::size_t Pending() const { return queue_.size(); }

private:
    friend class World;
    // Delivers everything queued before this call; input queued meanwhile waits a frame.
    void Deliver(World& world);

    enum class Kind { Click, Slider, PointerDown, PointerMove, PointerUp, Axis };
    void QueuePointer(Kind kind, Vector2 point);
    struct Entry {
        Kind kind = Kind::Click;
        Vector2 point{};
        Ref<Button> button;
        Ref<Slider> slider;
        float value = 0;
        int axis = 0; // InputAxes' index
        std::function<void(bool)> result;
    };
    std::vector<Entry> queue_;
    std::vector<Entry> delivering_; // keeps its capacity between frames
};
