#include "platform/input/HostInput.h"

#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"

void HostInput::Click(Button& button, std::function<void(bool)> result) {
    Entry e;
    e.button = button;
    e.result = std::move(result);
    queue_.push_back(std::move(e));
}

void HostInput::SetSlider(Slider& slider, float value) {
    Entry e;
    e.slider = slider;
    e.value = value;
    queue_.push_back(std::move(e));
}

void HostInput::Deliver(World& world) {
    if (queue_.empty()) return;
    delivering_.swap(queue_);
    for (Entry& e : delivering_) {
        if (Button* b = e.button.Get()) {
            bool clicked = false;
            world.Guard(b, "click", [&] { clicked = b->Click(); });
            if (e.result) e.result(clicked);
        } else if (Slider* s = e.slider.Get()) {
            world.Guard(s, "slider", [&] { s->SetValue(e.value); });
        } else if (e.result) {
            e.result(false);
        }
    }
    delivering_.clear();
}
