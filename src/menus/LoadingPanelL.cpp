/*
 * Uses the slider's own value as the progress, with no separate timer.
 */
#include "menus/LoadingPanelL.h"

#include "platform/scene/World.h"

void LoadingPanelL::OnStart() {
    loadingPanel->SetActive(true);
    loadingSlider->SetValue(0.0f);
}

void LoadingPanelL::OnUpdate() {
    if (!loadingPanel->ActiveSelf()) return;
    loadingSlider->SetValue(loadingSlider->Value() + loadingSpeed * GetWorld().time.deltaTime);
    if (loadingSlider->Value() >= 1.0f) {
        // Hidden before the listeners run, so a listener that shows the panel again isn't undone
        // here.
        loadingPanel->SetActive(false);
        OnLoadingComplete.Invoke();
    }
}
