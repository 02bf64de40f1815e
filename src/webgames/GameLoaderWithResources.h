#pragma once
// GameLoaderWithResources: the remote game card. At its first frame it fetches one
// GameData by game id from the catalogue and shows it as a card (title, thumbnail, a
// button); the button opens the game's URL in an embedded web view, beside a side panel
// (landscape) or under a top panel (portrait) by Root::GameOrientation; back destroys the
// view and shows the card again.
//
// The component of the remote-game scene; lives and dies with that scene. The first live
// one registers in `instance`; a later one destroys its own component at its creation.
//
// Routines, all stopped by back (OnBackButtonClick) and by the end of the scene: the record
// fetch, the thumbnail fetch, and the size waits (three after an opening, two more after
// each orientation toggle), each of which ends with UpdateSize.
//
// Without a live view (before the first opening, after back) the view steps are skipped:
// UpdateSize and ReplayGame do nothing, and OrientateRightPanel stops after re-anchoring.
// A missing Root is reported by the engine when the layout reads it, and changes nothing.

#include "platform/ui/Button.h"
#include "platform/scene/Component.h"
#include "platform/ui/Image.h"
#include "platform/services/Json.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/services/WebView.h"

#include <string>
#include <tuple>

// One game of the catalogue: the game-id document read whole as one record.
struct GameData {
    std::string title;        // shown on the card
    std::string url;          // the page the view loads when the card is pressed
    std::string thumbnailUrl; // the card's image
    bool CloseGame = false;   // read, and read by nothing

    static constexpr auto JsonFields() {
        return std::tuple{JsonField{"title", &GameData::title}, JsonField{"url", &GameData::url},
                          JsonField{"thumbnailUrl", &GameData::thumbnailUrl},
                          JsonField{"CloseGame", &GameData::CloseGame}};
    }
};

class GameLoaderWithResources : public Component {
public:
    // The registered card; never cleared, so it tests false once that one is destroyed.
    static inline Ref<GameLoaderWithResources> instance;

    // Takes the game-id document prefix of the catalogue origin set at this moment.
    GameLoaderWithResources();

    // --- Scene-set -----------------------------------------------------------------------
    // Default "": the game id (not a URL); a registered JsonLoader's id replaces it at the first frame.
    std::string jsonUrl;
    Ref<Button> gameButton;             // the card's button; the fetch gives it the listener that opens the game
    Ref<Text> gameNameText;             // the card's title
    Ref<Image> gameImage;               // the card's thumbnail
    Ref<WebView> webView;               // the view of the game being played; replaced by every opening
    Ref<Button> backButton;             // shown while a game plays; its click is bound by the scene
    Ref<SceneObject> webViewContainer;  // the card panel: hidden while a game plays
    Ref<RectTransform> rightPanel;      // the landscape side panel; when set, UpPanel must be set too
    Ref<RectTransform> UpPanel;         // the portrait top panel
    float rightPanelWidth = 300;        // default 300: the landscape view is this + 50 px narrower than the screen
    float UpPanelHeight = 300;          // default 300: the portrait view starts this many px below the top
    Ref<RectTransform> OrientateButton; // read by nothing
    float AdsWTime = 90;                // default 90: no effect (this card runs no ad breaks)
    Ref<Text> countdownText;            // no effect

    // --- The card ------------------------------------------------------------------------
    // Fetches the record of `jsonUrl` (no timeout); on success sets the title, starts the
    // thumbnail fetch and gives the card's button one code listener that opens the game.
    // A failed request or an unreadable body logs "Failed to load JSON: " and the error
    // text, and the card keeps its scene state.
    Routine LoadGamesFromJson();
    // A new view, then the game's `url` loaded into it; a view still live is destroyed first.
    void OpenGame(const GameData& game);

    // --- Layout --------------------------------------------------------------------------
    // Anchors the top panel along the top edge and the side panel along the right edge;
    // only when `rightPanel` is set. Changes no visibility.
    void SetupRightPanel();
    // The frame and the panels by orientation: landscape (0, 0, W - rightPanelWidth - 50, H)
    // with the side panel; anything else (0, UpPanelHeight, W, H - UpPanelHeight) with the
    // top panel. The frame is set before the panels.
    void UpdateSize();
    // Toggles landscape and portrait (another value stays), then re-anchors, sets the view
    // up and waits for the size again. The screen does not rotate.
    void OrientateRightPanel();

    // --- Leaving and replay --------------------------------------------------------------
    // Logs "Back button clicked"; with a live view, tears it down and shows the card again.
    void OnBackButtonClick();
    // OnBackButtonClick, then scene 0, also without a view.
    void Back();
    // Shows the view, hides the ad-break overlay and resumes the page's VM audio.
    void ReplayGame();

    // --- Ads -----------------------------------------------------------------------------
    // The controller's periodic interstitials; nothing when no AdsController is registered.
    void startAds();
    // The controller's test rewarded ad; nothing when no AdsController is registered.
    void rewardAds();
    // Does nothing.
    void StartDelayedAction();

    // --- Page audio on `webView` (webgames/PageAudio.h) -----------------------------------
    // Each returns at once. Without a live view they do nothing, except that
    // PauseAndMuteWebViewAudio warns and UnmuteScratchGame and MuteWebViewAudio, which expect
    // one, get the engine's missing-view report.
    void MuteScratchGame();
    void UnmuteScratchGame();
    void PauseWebViewAudio();
    void PauseAndMuteWebViewAudio();
    void ResumeWebViewAudio();
    void MuteWebViewSound();
    void UnmuteWebViewSound();
    void MuteWebViewAudio();
    void ForceStopWebGame();
    void ReloadLastGame(const std::string& gameUrl);

    // --- Web view host procedures on `webView` -------------------------------------------
    void InitializeWebView();
    void SetUpWebView();
    Routine WaitToUpdateWebViewSize();

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    Routine LoadThumbnail(Ref<Image> image, std::string url);
    void CreateNewWebView();
    void LoadGameInWebView(const std::string& gameUrl);
    void OnPageStarted(const std::string& url);
    // Side panel shown and top panel hidden, or the other way round; only when `rightPanel` is set.
    void ShowPanels(bool side);
    void HidePanels();

    Ref<SceneObject> adsBreakCanvas;              // the last "AdsBreakCanvas" lookup; its first child is the overlay
    std::string gameIdPrefix; // taken at construction, like every catalogue reader
};
