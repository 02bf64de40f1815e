/*
 * Opening the game creates a hidden view, pauses the app's audio, loads the packaged page and
 * shows the view. From then on routines do the work: size waits that end in UpdateSize, and a
 * break cycle in which WaitAndDo waits, runs ShowCountdown to its end and starts itself again. The
 * view and the overlay canvas are the state these routines share, so both are set before the cycle
 * starts. Going back stops the routines along with the view and then changes scene.
 */
#include "webgames/WebViewManager.h"

#include "ads/AdsController.h"
#include "core/AudioManager.h"
#include "webgames/PageAudio.h"
#include "webgames/WebViewHost.h"
#include "platform/services/Preferences.h"

namespace {
constexpr const char* kGameUrl = "file:///android_asset/Game/Index.html";
constexpr int kBackSceneIndex = 0;
constexpr int kDefaultBreakInterval = 60;

// The scene is expected to follow one that registered the persistent services. Without
// them the game still plays and back still leaves; the fault is logged where it bites.
AudioManager* RegisteredAudio(const World& world, const char* step) {
    if (!AudioManager::Instance) {
        world.log.Error(std::string("WebViewManager: no AudioManager is registered (") + step + ")");
    }
    return AudioManager::Instance.Get();
}
AdsController* RegisteredAds(const World& world, const char* step) {
    if (!AdsController::Instance) {
        world.log.Error(std::string("WebViewManager: no AdsController is registered (") + step + ")");
    }
    return AdsController::Instance.Get();
}
} // namespace

void WebViewManager::OnStart() { OpenGame(); }

void WebViewManager::OpenGame() {
    CreateNewWebView();
    LoadGameInWebView();
}

void WebViewManager::CreateNewWebView() {
    // Raised before the view exists and lowered again in OnBackButtonClick, so the flag spans the
    // whole life of the view.
    if (AudioManager* audio = RegisteredAudio(GetWorld(), "view creation")) audio->IsWvActive = true;
    WebViewHost::CreateView(*this, nullptr);
}

void WebViewManager::LoadGameInWebView() {
    if (AudioManager* audio = RegisteredAudio(GetWorld(), "game load")) audio->PauseAudio();
    webView->SetAllowFileAccess(true);
    GetWorld().log.Info(std::string("Loading Game from: ") + kGameUrl);
    webView->Load(kGameUrl);
    WebViewHost::Show(webView);
    // View creation left the background opaque black; this call makes it transparent again. It
    // also starts a size wait, in addition to the one from creation and the one at the end of this
    // function.
    SetUpWebView();
    adsBreakCanvas = WebViewHost::FindOverlay(GetWorld());
    StartDelayedAction();
    StartRoutine(WaitToUpdateWebViewSize());
}

void WebViewManager::StartDelayedAction() {
    // The preference is read only when the cycle starts. Later rounds are started by WaitAndDo
    // itself and do not pass through this test.
    if (GetWorld().Prefs().GetInt(AdsController::kRemoveAdsKey, 0) == 0) StartRoutine(WaitAndDo());
}

Routine WebViewManager::WaitAndDo() {
    AdsController* ads = RegisteredAds(GetWorld(), "break interval");
    // Read anew each round, so a changed WTime applies from the next break. Without a controller
    // the interval is 60 seconds.
    double wait = ads ? ads->WTime : kDefaultBreakInterval;
    co_await WaitSeconds{wait};
    WebViewHost::SetOverlay(GetWorld(), adsBreakCanvas, true);
    WebViewHost::Hide(webView);
    MuteScratchGame();
    RoutineHandle countdown = StartRoutine(ShowCountdown());
    // The next interval starts only after the countdown routine has finished, so breaks cannot
    // overlap.
    co_await countdown;
    GetWorld().log.Info("okkkkkkk");
    // A new routine takes over and this one ends.
    StartRoutine(WaitAndDo());
}

Routine WebViewManager::ShowCountdown() {
    // A missing text is reported, and the break still ends: the game must not stay hidden.
    if (!countdownText) GetWorld().log.Error("WebViewManager: countdownText is not set; the break counts down unseen");
    // The digits 3, 2 and 1 stay for one second each, so the overlay covers about three seconds.
    for (int n = 3; n >= 1; --n) {
        if (countdownText) countdownText->text = std::to_string(n);
        co_await WaitSeconds{1.0};
    }
    WebViewHost::SetOverlay(GetWorld(), adsBreakCanvas, false);
    if (AdsController* ads = RegisteredAds(GetWorld(), "interstitial request")) ads->ShowInterstitialAd();
    WebViewHost::Show(webView);
}

void WebViewManager::MuteScratchGame() { PageAudio::MuteScratchGame(webView, GetWorld().log); }

void WebViewManager::UpdateSize() {
    webView->SetFrame(WebViewHost::LandscapeFrame(GetWorld().screen, rightPanelWidth));
}

void WebViewManager::OnBackButtonClick() {
    World& world = GetWorld();
    world.log.Info("Back button clicked");
    // Leaving must always work: a missing manager is reported and the rest still runs.
    AudioManager* audio = RegisteredAudio(world, "back");
    if (audio) audio->IsWvActive = false;
    if (webView) WebViewHost::Teardown(*this, adsBreakCanvas);
    // The app's audio resumes only after the teardown has hidden the game view and stopped its
    // loading.
    if (audio) audio->ResumeAudio();
    world.LoadScene(kBackSceneIndex);
}

void WebViewManager::Back() { OnBackButtonClick(); }

void WebViewManager::InitializeWebView() { WebViewHost::InitializeWebView(*this); }

void WebViewManager::SetUpWebView() { WebViewHost::SetUpWebView(*this); }

Routine WebViewManager::WaitToUpdateWebViewSize() { return WebViewHost::SizeWait(this); }
