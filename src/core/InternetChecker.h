#pragma once
// InternetChecker: probes connectivity with one GET and shows a no-internet panel while the
// last probe to complete failed. The first live one registers in InternetChecker::Instance
// and is kept across scene loads; a later one removes its own component.

#include "platform/ui/Button.h"
#include "platform/scene/Component.h"

#include <string>

class InternetChecker : public Component {
public:
    // The registered checker; never cleared, so it tests false once destroyed.
    static inline Ref<InternetChecker> Instance;

    Ref<SceneObject> noInternetPanel; // scene data: shown while the last probe failed
    Ref<Button> retryButton;          // scene data: the panel's retry button
    std::string testURL = "https://www.wikipedia.org/"; // scene-set: the address probed
    float timeout = 3.0f;             // scene-set: seconds one probe may take (whole seconds are used)

    // Hides the panel at once and starts a new probe; earlier probes run on.
    void CheckAgain();

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    Routine CheckInternet();
};
