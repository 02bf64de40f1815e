/*
 * Fetches one game record over HTTP, fills a card from it and, on a press of the card's button,
 * runs the game's page in a web view. OnStart launches the fetch, whose success installs the
 * listener that leads through OpenGame to a new view and then to loading the page. The view's
 * frame is set later, by UpdateSize at the end of a size wait, from the orientation held in Root.
 * Most methods share webView, and its being live or not tells whether a game is open. View and
 * audio work is handed to WebViewHost and PageAudio.
 */
#include "webgames/GameLoaderWithResources.h"

#include "ads/AdsController.h"
#include "config/Catalogue.h"
#include "config/JsonLoader.h"
#include "core/Root.h"
#include "platform/scene/World.h"
#include "platform/ui/Sprite.h"
#include "webgames/PageAudio.h"
#include "webgames/WebViewHost.h"
#include "platform/services/Http.h"

namespace {
constexpr int kBackSceneIndex = 0;
constexpr int kNoTimeout = 0;

// The test covers a scene slot left unset as well as an object destroyed meanwhile.
void SetShown(const Ref<SceneObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}
} // namespace

// --- Lifecycle -----------------------------------------------------------------------------

GameLoaderWithResources::GameLoaderWithResources() : gameIdPrefix(GameIdDocumentPrefix()) {}

void GameLoaderWithResources::OnCreate() {
    // An earlier card that is still live wins. Once it is destroyed its Ref tests false, so the
    // card of a reloaded scene can register.
    if (instance && instance.Get() != this) {
        GetWorld().Destroy(*this);
        return;
    }
    instance = this;
}

void GameLoaderWithResources::OnStart() {
    // Has to come before the fetch starts, because the routine builds its address from jsonUrl.
    if (JsonLoader::Instance) jsonUrl = JsonLoader::Instance->jsonUrlID;
    StartRoutine(LoadGamesFromJson());
    SetupRightPanel();
}

// --- The card ------------------------------------------------------------------------------

Routine GameLoaderWithResources::LoadGamesFromJson() {
    // The id goes in as it stands: the catalogue's own contract, and scene data.
    const std::string url = gameIdPrefix + jsonUrl;
    HttpRequest request = GetWorld().GetText(url, kNoTimeout);
    co_await request;
    const Log& log = GetWorld().log;
    if (!request.Succeeded()) {
        log.Error("Failed to load JSON: " + request.Error());
        co_return;
    }
    GameData game;
    const JsonReadResult read = ReadJson(request.Text(), game);
    // Released only after ReadJson has taken the text; game holds its own strings and needs the
    // response no longer.
    request.Release();
    if (!read.ok) {
        log.Error("Failed to load JSON: " + read.error);
        co_return;
    }
    gameNameText->text = game.title;
    // Runs as a routine of its own, so the button works without waiting for the picture, and also
    // when the picture fails.
    StartRoutine(LoadThumbnail(gameImage, game.thumbnailUrl));
    // Clearing first keeps a repeated fetch from stacking listeners, which would open a game twice
    // per press.
    gameButton->onClick.RemoveAllListeners();
    // The listener captures game by copy, since the local record is gone once this routine ends.
    gameButton->onClick.AddListener(*this, [this, game] { OpenGame(game); });
}

// Both parameters are taken by value because the routine outlives the call: a reference to the
// caller's thumbnailUrl would dangle after the first co_await.
Routine GameLoaderWithResources::LoadThumbnail(Ref<Image> image, std::string url) {
    HttpRequest request = GetWorld().GetImage(url, kNoTimeout);
    co_await request;
    if (!request.Succeeded()) {
        GetWorld().log.Error("Failed to load thumbnail: " + request.Error());
        co_return;
    }
    image->sprite = Sprite::Whole(request.Image(), Vector2{0.5f, 0.5f});
}

void GameLoaderWithResources::OpenGame(const GameData& game) {
    CreateNewWebView();
    LoadGameInWebView(game.url);
}

void GameLoaderWithResources::CreateNewWebView() {
    SetupRightPanel();
    // One view at a time: a further opening (a card button outside the card panel) replaces it.
    if (webView) GetWorld().Destroy(webView->Owner());
    WebViewHost::CreateView(*this, [this](const std::string& url) { OnPageStarted(url); });
    // webView is used here without a test, so CreateView must have put the new view into it by the
    // time it returns.
    webView->StopLoading();
}

void GameLoaderWithResources::OnPageStarted(const std::string& url) {
    GetWorld().log.Info("Page Started: " + url);
    SetShown(webViewContainer, false);
}

void GameLoaderWithResources::LoadGameInWebView(const std::string& gameUrl) {
    World& world = GetWorld();
    world.log.Info("Loading game: " + gameUrl);
    if (!webView) return;
    SetShown(webViewContainer, false);
    webView->Load(gameUrl);
    WebViewHost::Show(webView);
    SetUpWebView();
    if (backButton) backButton->Owner().SetActive(true);
    // Looked up afresh at each opening; Teardown and ReplayGame later work on the overlay found
    // here.
    adsBreakCanvas = WebViewHost::FindOverlay(world, "AdsBreakCanvas found!");
    StartRoutine(WaitToUpdateWebViewSize());
}

// --- Layout --------------------------------------------------------------------------------

void GameLoaderWithResources::SetupRightPanel() {
    if (!rightPanel) return;
    // Anchors that span an axis make sizeDelta an addition to the parent's size, and anchors that
    // coincide make it the size itself. So {0, 300} means full width and 300 high here, and the
    // side panel below swaps the two axes.
    UpPanel->anchorMin = {0, 1};
    UpPanel->anchorMax = {1, 1};
    UpPanel->pivot = {0.5f, 1};
    UpPanel->sizeDelta = {0, UpPanelHeight};
    rightPanel->anchorMin = {1, 0};
    rightPanel->anchorMax = {1, 1};
    rightPanel->pivot = {1, 0.5f};
    rightPanel->sizeDelta = {rightPanelWidth, 0};
}

void GameLoaderWithResources::UpdateSize() {
    if (!webView) return;
    const Orientation orientation = Root::instance->GameOrientation;
    const Screen& screen = GetWorld().screen;
    const float width = static_cast<float>(screen.width);
    const float height = static_cast<float>(screen.height);
    if (orientation == Orientation::Landscape) {
        webView->SetFrame(WebViewHost::LandscapeFrame(screen, rightPanelWidth));
        ShowPanels(true);
    } else {
        // On a 1080 x 1920 screen with the default height of 300 this gives a view 1080 wide and
        // 1620 high, starting at 300.
        webView->SetFrame(Rect{0, UpPanelHeight, width, height - UpPanelHeight});
        ShowPanels(false);
    }
}

void GameLoaderWithResources::OrientateRightPanel() {
    Root& root = *Root::instance;
    // The new orientation goes into the shared Root, where UpdateSize reads it when the size wait
    // ends. Panels therefore switch at once, while the view's frame follows later.
    if (root.GameOrientation == Orientation::Landscape) {
        root.GameOrientation = Orientation::Portrait;
        // The second test must stay an else branch: as a separate if it would see Portrait just
        // set and flip straight back to Landscape.
        ShowPanels(false);
    } else if (root.GameOrientation == Orientation::Portrait) {
        root.GameOrientation = Orientation::Landscape;
        ShowPanels(true);
    }
    SetupRightPanel();
    if (!webView) return;
    SetUpWebView();
    StartRoutine(WaitToUpdateWebViewSize());
}

void GameLoaderWithResources::ShowPanels(bool side) {
    // rightPanel stands for the pair: without it UpPanel isn't touched either.
    if (!rightPanel) return;
    rightPanel->Owner().SetActive(side);
    UpPanel->Owner().SetActive(!side);
}

void GameLoaderWithResources::HidePanels() {
    if (!rightPanel) return;
    rightPanel->Owner().SetActive(false);
    UpPanel->Owner().SetActive(false);
}

// --- Leaving and replay --------------------------------------------------------------------

void GameLoaderWithResources::OnBackButtonClick() {
    GetWorld().log.Info("Back button clicked");
    // Teardown destroys the view, so a second click ends here and the card and panels are left
    // alone.
    if (!webView) return;
    WebViewHost::Teardown(*this, adsBreakCanvas);
    if (backButton) backButton->Owner().SetActive(false);
    HidePanels();
    SetShown(webViewContainer, true);
}

void GameLoaderWithResources::Back() {
    OnBackButtonClick();
    GetWorld().LoadScene(kBackSceneIndex);
}

void GameLoaderWithResources::ReplayGame() {
    if (!webView) return;
    WebViewHost::Show(webView);
    // Uses the canvas found at the last opening, as no new lookup is made for a replay.
    WebViewHost::SetOverlay(GetWorld(), adsBreakCanvas, false);
    UnmuteScratchGame();
}

// --- Ads -----------------------------------------------------------------------------------

void GameLoaderWithResources::startAds() {
    if (AdsController::Instance) AdsController::Instance->StartDelayedAction();
}

void GameLoaderWithResources::rewardAds() {
    if (AdsController::Instance) AdsController::Instance->TestReward();
}

// Separate from the AdsController method of the same name, which is the one startAds calls.
void GameLoaderWithResources::StartDelayedAction() {}

// --- Page audio ----------------------------------------------------------------------------

void GameLoaderWithResources::MuteScratchGame() { PageAudio::MuteScratchGame(webView, GetWorld().log); }
void GameLoaderWithResources::UnmuteScratchGame() { PageAudio::UnmuteScratchGame(webView, GetWorld().log); }
// These forwards hand over webView as it stands at the call, so after a further opening they reach
// the new view. None of them tests here whether a view is live.
void GameLoaderWithResources::PauseWebViewAudio() { PageAudio::PauseWebViewAudio(webView, GetWorld().log); }
void GameLoaderWithResources::PauseAndMuteWebViewAudio() { PageAudio::PauseAndMuteWebViewAudio(webView, GetWorld().log); }
void GameLoaderWithResources::ResumeWebViewAudio() { PageAudio::ResumeWebViewAudio(webView, GetWorld().log); }
void GameLoaderWithResources::MuteWebViewSound() { PageAudio::MuteWebViewSound(webView, GetWorld().log); }
void GameLoaderWithResources::UnmuteWebViewSound() { PageAudio::UnmuteWebViewSound(webView, GetWorld().log); }
void GameLoaderWithResources::MuteWebViewAudio() { PageAudio::MuteWebViewAudio(webView, GetWorld().log); }
void GameLoaderWithResources::ForceStopWebGame() { PageAudio::ForceStopWebGame(webView, GetWorld().log); }
// The caller supplies the address; this class keeps the opened game's url only inside the button's
// listener.
void GameLoaderWithResources::ReloadLastGame(const std::string& gameUrl) {
    PageAudio::ReloadLastGame(webView, GetWorld().log, gameUrl);
}

// --- Web view host procedures --------------------------------------------------------------

void GameLoaderWithResources::InitializeWebView() { WebViewHost::InitializeWebView(*this); }

void GameLoaderWithResources::SetUpWebView() { WebViewHost::SetUpWebView(*this); }

// Not a coroutine itself: it passes on the routine made by SizeWait, which runs once given to
// StartRoutine.
Routine GameLoaderWithResources::WaitToUpdateWebViewSize() { return WebViewHost::SizeWait(this); }
