// The per-game configuration and the remote game card in one scene, on the real curl client
// against a loopback catalogue that serves one game-id document to both.

#include "backends/CurlHttpClient.h"
#include "backends/MemoryPreferences.h"
#include "backends/RecordingUrlOpener.h"
#include "backends/SimulatedWebView.h"
#include "config/Catalogue.h"
#include "config/JsonLoader.h"
#include "core/Root.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/scene/World.h"
#include "support/CapturedLog.h"
#include "support/LoopbackServer.h"
#include "support/TestTexture.h"
#include "webgames/GameLoaderWithResources.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Runs the loader and the card against a real server in the same process. The route handlers run
// on the server's worker threads while the World steps on the test's thread, so what both sides
// touch, `ids_`, is guarded by `mutex_`.
class GameLoaderIntegrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // httplib takes ownership of the pool. A kept-alive connection occupies a worker, so
        // several workers let the documents and pictures be served side by side.
        server_.new_task_queue = [] { return new httplib::ThreadPool(8); };
        server_.Get("/jsongenerate/api.php", [this](const httplib::Request& req, httplib::Response& res) {
            {
                // The inner block releases the lock before the answer is built.
                const std::lock_guard<std::mutex> lock(mutex_);
                ids_.push_back(req.has_param("game_id") ? req.get_param_value("game_id") : "<none>");
            }
            res.set_content(Document(), "application/json");
        });
        server_.Get("/promo.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(EncodeTestPng(4, 2), "image/png");
        });
        server_.Get("/thumb.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(EncodeTestPng(5, 3), "image/png");
        });
        // The port is known only from here on, and Origin() is built from it, so the catalogue's
        // origin can't be set earlier.
        ASSERT_TRUE(loopback_.Start());

        // The origin is shared by the whole process; TearDown() puts it back for the tests that
        // follow.
        savedOrigin_ = CatalogueOrigin();
        SetCatalogueOrigin(Origin()); // before the readers are constructed: they take it then
    }

    void TearDown() override {
        // The World was given a plain pointer to the HTTP client, so it has to go first.
        world_.reset();
        http_.reset(); // closes its kept-alive connections, so the server stops at once
        SetCatalogueOrigin(savedOrigin_);
        loopback_.Stop();
    }

    [[nodiscard]] std::string Origin() const { return loopback_.Origin(); }

    // One object with the keys of both readers.
    [[nodiscard]] std::string Document() const {
        // Both picture URLs point back at this server and are really fetched, while `url` is
        // opened only in the simulated web view.
        return R"({"isActive": true, "isWebViewVisible": true, "isDorvelModeVisible": true,
                   "isDorvelDataVisible": false, "adsIntervalSeconds": "45",
                   "imageUrl": ")" + Origin() + R"(/promo.png", "clickUrl": "https://promo.test/offer",
                   "title": "Star Hop", "url": "https://games.test/play/7",
                   "thumbnailUrl": ")" + Origin() + R"(/thumb.png", "CloseGame": false})";
    }

    // Steps frames of 0.02 s, as the app's host does, until `done` holds or 10 s of wall time.
    template <class P> bool StepUntil(P done) {
        // The limit is wall time because curl's transfers take real time, however much World time
        // the frames add up to. The short sleep leaves the transfers room between frames.
        const auto deadline = Clock::now() + 10s;
        while (!done()) {
            if (Clock::now() > deadline) return false;
            world_->Step(0.02);
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    // Scene 1: the loader with its promotional button, a Root, and the card with its panels.
    void BuildScene(World& world) {
        SceneObject& config = world.CreateObject("Config");
        auto& l = config.AddComponent<JsonLoader>();
        l.jsonUrlID = "card-7";
        SceneObject& promo = world.CreateObject("Promo", &config);
        l.adButton = promo.AddComponent<Button>();
        l.adImage = promo.AddComponent<Image>();
        // Starts hidden, so finding it active later shows that the loader switched it on.
        promo.SetActive(false);
        loader = l;

        world.CreateObject("Root").AddComponent<Root>().GameOrientation = Orientation::Landscape;

        SceneObject& cardPanel = world.CreateObject("Card");
        auto& c = world.CreateObject("RemoteGame").AddComponent<GameLoaderWithResources>();
        // Differs from the loader's id on purpose of the check: a request for "card-7" from the
        // card shows that the loader's id took this one's place.
        c.jsonUrl = "scene-id";
        c.webViewContainer = cardPanel;
        c.gameNameText = world.CreateObject("Title", &cardPanel).AddComponent<Text>();
        c.gameImage = world.CreateObject("Thumbnail", &cardPanel).AddComponent<Image>();
        c.gameButton = world.CreateObject("PlayButton", &cardPanel).AddComponent<Button>();
        c.rightPanel = world.CreateObject("RightPanel").AddComponent<RectTransform>();
        c.UpPanel = world.CreateObject("UpPanel").AddComponent<RectTransform>();
        card = c;
    }

    LoopbackServer loopback_;
    // A reference into `loopback_`, so it must be declared after it.
    httplib::Server& server_ = loopback_.server;
    std::mutex mutex_;
    std::vector<std::string> ids_; // the game_id of every document request
    std::string savedOrigin_;

    CapturedLog log_;
    MemoryPreferences prefs_;
    std::unique_ptr<CurlHttpClient> http_ = std::make_unique<CurlHttpClient>();
    SimulatedWebViewService views_;
    RecordingUrlOpener urls_;
    std::unique_ptr<World> world_;
    // Refs test false once their target is destroyed, which lets the test ask what survived a
    // scene load.
    Ref<JsonLoader> loader;
    Ref<GameLoaderWithResources> card;
};

TEST_F(GameLoaderIntegrationTest, BothReadersFetchTheSameDocumentAndTheCardOpensTheGame) {
    Services services;
    services.log = &log_;
    services.preferences = &prefs_;
    services.http = http_.get();
    services.webViews = &views_;
    services.urls = &urls_;
    world_ = std::make_unique<World>(services);
    // The web view's later frame follows from this size: landscape takes 350 off the width, so 800
    // x 480 becomes 450 x 480.
    world_->screen.width = 800;
    world_->screen.height = 480;
    world_->RegisterScene(0, [](World& world) { world.CreateObject("Menu"); });
    world_->RegisterScene(1, [this](World& world) { BuildScene(world); });
    world_->LoadSceneNow(1);

    Image* promoImage = loader->adImage.Get();
    // Waits for all the results together, since the two documents and the two pictures arrive in
    // no fixed order.
    ASSERT_TRUE(StepUntil([&] {
        return loader->IsConfigLoaded() && promoImage->sprite && card->gameImage->sprite &&
               card->gameButton->onClick.AddedCount() == 1;
    })) << ::testing::PrintToString(log_.Texts());

    {
        const std::lock_guard<std::mutex> lock(mutex_);
        EXPECT_EQ(ids_, (std::vector<std::string>{"card-7", "card-7"}))
            << "each reader asks for the document itself, with the loader's id";
    }
    EXPECT_EQ(card->jsonUrl, "card-7");
    EXPECT_EQ(log_.Texts(LogLevel::Error), std::vector<std::string>{});

    // The loader's reading of the document.
    EXPECT_TRUE(loader->adButton->Owner().ActiveSelf());
    // The two pictures have different sizes, 4 x 2 and 5 x 3, so a picture that reached the wrong
    // reader would show in these rectangles.
    EXPECT_EQ(promoImage->sprite->rect, Rect(0, 0, 4, 2));
    EXPECT_EQ(promoImage->sprite->pivot, Vector2(0, 0));
    // The card's reading of the same document.
    EXPECT_EQ(card->gameNameText->text, "Star Hop");
    EXPECT_EQ(card->gameImage->sprite->rect, Rect(0, 0, 5, 3));
    EXPECT_EQ(card->gameImage->sprite->pivot, Vector2(0.5f, 0.5f));

    card->gameButton->Click();
    ASSERT_NE(views_.Latest(), nullptr);
    EXPECT_EQ(views_.Latest()->loads, std::vector<std::string>{"https://games.test/play/7"});
    // The frame is set when a wait of 3 World seconds ends, about 150 steps of 0.02 s, well within
    // StepUntil's limit.
    ASSERT_TRUE(StepUntil([&] { return views_.Latest()->frame == Rect(0, 0, 450, 480); }));
    EXPECT_TRUE(card->rightPanel->Owner().ActiveSelf());
    EXPECT_FALSE(card->webViewContainer->ActiveSelf());

    Ref<JsonLoader> keptLoader = loader;
    card->Back();
    // This step lets the load of scene 0 take effect; the card ends with its scene, while the
    // loader must live on.
    world_->Step(0.02);
    EXPECT_EQ(world_->ActiveSceneIndex(), 0);
    EXPECT_TRUE(views_.Latest()->destroyed);
    EXPECT_TRUE(keptLoader) << "the loader is kept across the load";
}

} // namespace
