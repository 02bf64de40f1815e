#pragma once
// TutoManager: the shooter's five-step tutorial. It shows the panel of the stored step and
// stores a new step when a caller reaches it; the callers decide when, after testing
// `instance`, "Tutorial" = 0 and the step they finish. Added by the scene data; lives and
// dies with its scene. Every creation registers in TutoManager::instance: the last wins.
//
// Preferences (ints, never saved explicitly, never reset):
//   "TutoStep"  0: the current step, 0 to 4; written by NextStep only
//   "Tutorial"  0: 1 once the tutorial is finished (the gun's finishing shot writes it)

#include "platform/scene/Component.h"

#include <climits>
#include <vector>

class TutoManager : public Component {
public:
    static constexpr const char* kTutorialKey = "Tutorial";
    static constexpr const char* kTutoStepKey = "TutoStep";

    // The last created manager; never cleared, so it tests false once that one is destroyed.
    static inline Ref<TutoManager> instance;

    // Scene-set: the panel of step i at index i, five of them.
    std::vector<Ref<SceneObject>> panelList;

    // While "Tutorial" reads 0: hides every panel of the list, in list order, then shows the
    // one of the stored step. Once it reads anything else: shows and hides nothing.
    // Entries that are missing are skipped; when the stored step has no panel (a missing
    // entry, or a step outside the list) an error naming the step is logged, once a step.
    void ShowTuto();
    // Stores step `i` in "TutoStep" (no range test, no "Tutorial" test), then ShowTuto().
    void NextStep(int i);

protected:
    void OnCreate() override; // registers in `instance`
    void OnStart() override;  // ShowTuto()

private:
    int reportedStep_ = INT_MIN; // the last step whose missing panel was logged
};
