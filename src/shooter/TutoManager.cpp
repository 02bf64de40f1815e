/*
 * Shows the tutorial panel whose index equals the step number kept in preferences. NextStep stores
 * the number and ShowTuto reads it back, so the stored value alone decides which panel appears.
 */
#include "shooter/TutoManager.h"

#include "platform/scene/World.h"
#include "platform/services/Preferences.h"

#include <string>

void TutoManager::OnCreate() { instance = this; }

void TutoManager::OnStart() { ShowTuto(); }

void TutoManager::ShowTuto() {
    Preferences& prefs = GetWorld().Prefs();
    if (prefs.GetInt(kTutorialKey, 0) != 0) return;
    for (const Ref<SceneObject>& panel : panelList) {
        if (SceneObject* o = panel.Get()) o->SetActive(false);
    }
    const int step = prefs.GetInt(kTutoStepKey, 0);
    const bool inList = step >= 0 && static_cast<std::size_t>(step) < panelList.size();
    if (SceneObject* o = inList ? panelList[static_cast<std::size_t>(step)].Get() : nullptr) {
        o->SetActive(true);
        return;
    }
    // Only the last reported step is remembered: missing steps 5, 6, then 5 again log three
    // errors.
    if (reportedStep_ == step) return;
    reportedStep_ = step;
    const std::string what = "no tutorial panel for step " + std::to_string(step);
    GetWorld().ReportError(this, "ShowTuto", what.c_str());
}

void TutoManager::NextStep(int i) {
    GetWorld().Prefs().SetInt(kTutoStepKey, i);
    ShowTuto();
}
