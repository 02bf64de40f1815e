#pragma once
// LoadingPanelL: a timed loading bar. Its first frame shows the panel and sets the bar to 0;
// then, every frame while the panel is active by its own flag, the bar grows by
// loadingSpeed x the scaled frame time (so it stands still while the time scale is 0). When
// the bar's value, kept within the slider's range, is 1.0 or more, the panel hides and
// OnLoadingComplete fires: a range that ends below 1.0 never completes, one that ends above
// completes at 1.0. Showing the panel again later hides it and fires again at the next frame.
//
// Added by the scene data, which sets its references and wires the event's listeners; lives
// and dies with its scene.

#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/ui/Slider.h"

class LoadingPanelL : public Component {
public:
    Event<> OnLoadingComplete{this, "OnLoadingComplete"}; // fired when the bar is full

    // Scene-set.
    Ref<SceneObject> loadingPanel; // the panel that carries the bar
    Ref<Slider> loadingSlider;     // the bar; its range is scene data
    float loadingSpeed = 0.5f;     // default 0.5: growth of the bar's value per second of game time

protected:
    void OnStart() override;
    void OnUpdate() override;
};
