#pragma once
// The built-in game as scene data sets it up, on a TestWorld whose simulated web view logs
// its calls into the app's captured log, so one list shows app lines and view calls in the
// order they happened.
//
//   scene 0   the menu: the persistent AudioManager and AdsController (with its AdsMediation)
//   scene 1   the game: "AdsBreakCanvas" with its overlay, the countdown text, the player
//             and a back button

#include "ads/AdsController.h"
#include "ads/AdsMediation.h"
#include "backends/SimulatedWebView.h"
#include "core/AudioManager.h"
#include "platform/audio/Audio.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "rigs/AdsRig.h"
#include "rigs/AudioRig.h"
#include "support/TestWorld.h"
#include "webgames/WebViewManager.h"

#include <cstdio>
#include <functional>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

inline const std::string kGameUrl = "file:///android_asset/Game/Index.html";

using Lines = std::vector<std::string>;
using Script = std::vector<std::pair<double, std::function<void()>>>;

// On the overlay: logs "overlay on" and "overlay off" as the overlay is switched.
class OverlayProbe : public Component {
protected:
    void OnEnable() override { GetWorld().log.Info("overlay on"); }
    void OnDisable() override { GetWorld().log.Info("overlay off"); }
};

// "12.5 " for a time in seconds.
inline std::string Stamp(double t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g ", t);
    return buf;
}

// A test world whose web view service logs into the captured log.
struct WebViewWorld {
    TestWorld w;
    Log viewLog{&w.log};
    SimulatedWebViewService views{&viewLog};

    WebViewWorld() {
        Services services = w->GetServices();
        services.webViews = &views;
        w.world = std::make_unique<World>(services);
    }
    ~WebViewWorld() { w.world.reset(); } // the views go before their service
    WebViewWorld(const WebViewWorld&) = delete;
    WebViewWorld& operator=(const WebViewWorld&) = delete;

    [[nodiscard]] const SimulatedWebViewService::ViewRecord& View() const {
        if (!views.Latest()) throw std::logic_error("no web view was created");
        return *views.Latest();
    }
};

struct WebGameApp : WebViewWorld {
    enum class Overlay { WithChild, WithoutChild, Missing };
    struct Options {
        Overlay overlay = Overlay::WithChild;
        float rightPanelWidth = 300; // the player's default
        bool startAds = false;       // the ad service starts and an interstitial is ready
    };

    // Scene 0.
    Ref<AudioManager> audio;
    Ref<AudioSource> music;
    Ref<AdsController> ads;
    // Scene 1.
    Ref<WebViewManager> manager;
    Ref<SceneObject> canvas;
    Ref<SceneObject> overlay;
    Ref<Text> digits;
    Ref<Button> backButton;
    double opened = 0; // game time of the player's first frame

    WebGameApp() { AdsMediation::lastTimeShowAds = 0; } // a new program run

    // Launches on scene 0, then opens the game: after this the player has had its first frame.
    void Open(Options options) {
        w->RegisterScene(0, [this](World& world) { MenuScene(world); });
        w->RegisterScene(1, [this, options](World& world) { GameScene(world, options); });
        w->LoadSceneNow(0);
        w.Frame(kDt);
        if (options.startAds) {
            w.ads.SucceedStart();
            w.Frame(kDt);
            w.Frame(kDt);
        }
        w->LoadSceneNow(1);
        w.log.Clear();
        w.Frame(kDt);
        opened = w->time.time;
    }
    void Open() { Open(Options{}); }

    [[nodiscard]] double GameTime() const { return w.world->time.time - opened; }
    void RunTo(double gameTime) {
        while (GameTime() < gameTime) w.Frame(kDt);
    }

    // Runs until `until` seconds of game time since the opening, calling each step of
    // `script` once its time is reached. Returns every line logged meanwhile (non-info ones
    // marked "warning:" or "error:") and every change of the countdown text ("text 3"),
    // each stamped with the game time of the frame, or of the script step, that made it.
    // Within one frame the text change is listed after the frame's log lines.
    Lines Watch(double until, Script script = {}) {
        Lines lines;
        std::size_t seen = w.log.lines.size();
        std::string text = digits ? digits->text : "";
        auto flush = [&] {
            const std::string stamp = Stamp(GameTime());
            for (; seen < w.log.lines.size(); ++seen) {
                const LogLine& l = w.log.lines[seen];
                const char* level = l.level == LogLevel::Error ? "error: " : l.level == LogLevel::Warning ? "warning: " : "";
                lines.push_back(stamp + level + l.text);
            }
            if (digits && digits->text != text) {
                text = digits->text;
                lines.push_back(stamp + "text " + text);
            }
        };
        std::size_t next = 0;
        for (;;) {
            while (next < script.size() && script[next].first <= GameTime()) script[next++].second();
            flush();
            if (GameTime() >= until) break;
            w.Frame(kDt);
            flush();
        }
        return lines;
    }

private:
    void MenuScene(World& world) {
        AudioRig audioRig = AudioRig::Build(world, "Audio");
        AudioManager& audioManager = *audioRig.manager;
        AudioSource& musicSource = *audioRig.music;

        AdsController& controller = *AdsRig::Build(world).controller;

        // Scene 0 is built again after back; its copies remove themselves.
        if (!audio) {
            audio = audioManager;
            music = musicSource;
            ads = controller;
        }
    }

    void GameScene(World& world, const Options& options) {
        SceneObject* digitsHolder = nullptr;
        if (options.overlay != Overlay::Missing) {
            SceneObject& c = world.CreateObject("AdsBreakCanvas");
            canvas = c;
            if (options.overlay == Overlay::WithChild) {
                SceneObject& o = world.CreateObject("AdsBreakOverlay", &c);
                o.AddComponent<OverlayProbe>();
                o.SetActive(false);
                overlay = o;
                digitsHolder = &o;
            }
        }
        if (!digitsHolder) digitsHolder = &world.CreateObject("CountdownPanel");
        digits = world.CreateObject("CountdownText", digitsHolder).AddComponent<Text>();

        auto& player = world.CreateObject("BuiltInGame").AddComponent<WebViewManager>();
        player.countdownText = digits;
        player.rightPanelWidth = options.rightPanelWidth;
        manager = player;

        Ref<WebViewManager> m = player;
        auto& back = world.CreateObject("BackButton").AddComponent<Button>();
        back.onClick.Bind([m] { m->OnBackButtonClick(); });
        backButton = back;
    }
};

// The lines of one ad break that begins `at` seconds into the game.
inline Lines Break(double at, bool request = true) {
    auto line = [](double t, const char* what) { return Stamp(t) + what; };
    Lines lines = {line(at, "overlay on"),
                   line(at, "[web view] Hide"),
                   line(at, "[web view] EvaluateJavaScript"),
                   line(at, "text 3"),
                   line(at + kDt, "Mute command sent. Result: 0"),
                   line(at + 1, "text 2"),
                   line(at + 2, "text 1"),
                   line(at + 3, "overlay off")};
    if (request) lines.push_back(line(at + 3, "🔹 Showing interstitial ad..."));
    lines.push_back(line(at + 3, "[web view] Show"));
    lines.push_back(line(at + 3, "okkkkkkk"));
    return lines;
}

inline Lines Join(std::initializer_list<Lines> parts) {
    Lines all;
    for (const Lines& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}
