#pragma once
// RatePanel: the rating panel. It runs the store's in-app review; when the review service
// fails it opens the app's store page instead, through the store's own URI scheme
// ("market://details?id=" + the package name) or, when that can't be opened, the store's
// public web page (StoreWeb.h). It can run the review once at its first frame, and its play
// button loads the scene with build index 1.
//
// Added by the scene data, which sets its private fields through the scene-data setters and
// binds its operations to buttons; lives and dies with its scene.
//
// Routine: RequestAndroidReview, owned by the panel, from a request until the flow ends. It
// ends early when the panel's object is deactivated or destroyed; the request flag then stays
// set and every later request of this panel only logs.

#include "platform/scene/Component.h"

#include <string>

class RatePanel : public Component {
public:
    // Runs RequestReview.
    void RateButton();
    // Starts the review routine, whose first step runs before this returns; while one runs it
    // only logs "Review request already in progress.".
    void RequestReview();
    // Loads the scene with build index 1 at the end of this frame, whatever a review is doing.
    void Play();

    // --- Scene data: the panel's private fields --------------------------------------------
    void SetRequestReviewOnStart(bool requestOnStart) { requestReviewOnStart = requestOnStart; }
    void SetAndroidPackageName(std::string packageName) { androidPackageName = std::move(packageName); }
    [[nodiscard]] bool RequestReviewOnStart() const { return requestReviewOnStart; }
    [[nodiscard]] const std::string& AndroidPackageName() const { return androidPackageName; }
    [[nodiscard]] bool IsRequestInProgress() const { return isRequestInProgress; }

protected:
    // Runs RequestReview when requestReviewOnStart is set.
    void OnStart() override;

private:
    // The review flow with its fallbacks; clears the flag at each of its ends.
    Routine RequestAndroidReview();
    // The store URI, or the web page when the URI can't be opened.
    void OpenAndroidStorePage();

    bool requestReviewOnStart = false;                       // scene-set, default false
    std::string androidPackageName = "com.example.placeholder"; // scene-set: the app's store package name
    bool isRequestInProgress = false;                        // state: a review routine runs
};
