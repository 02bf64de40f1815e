/*
 * Drives the remote-game card in a simulated World through fetching its record, opening the game
 * in a web view, laying it out, controlling page audio and going back. CardScene says what a scene
 * contains, and CardApp builds it; Build(), Fetched() and Opened() each go one stage further, so a
 * test starts at the stage it checks. The card and the simulated web view write into one captured
 * log, so comparing its lines also checks the order of the calls. Tests that loop over cases make
 * a new CardApp for each, so nothing carries over from one to the next.
 */
#include "WebGameApp.h"

#include "config/Catalogue.h"
#include "config/JsonLoader.h"
#include "core/Root.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/TestTexture.h"
#include "webgames/GameLoaderWithResources.h"
#include "webgames/PageScripts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

namespace {

const std::string kPlayUrl = "https://games.test/play/7";
const std::string kThumbUrl = "https://games.test/thumb/7.png";
// The game-id document as the catalogue serves it: the card's keys and the per-game
// configuration's, which the card ignores.
const std::string kDocument = R"({"isActive": false, "imageUrl": "https://promo.test/p.png", "title": "Star Hop",
  "url": "https://games.test/play/7", "thumbnailUrl": "https://games.test/thumb/7.png", "CloseGame": false})";

// Appends the id without escaping it, because the card's request is expected to carry it
// unchanged.
std::string DocUrl(const std::string& id) { return CatalogueOrigin() + "/jsongenerate/api.php?game_id=" + id; }

// The reader's own error text for a body it rejects.
std::string ReaderError(const std::string& body) {
    // Runs the same reader on the same body, so the expected log lines follow the reader's wording
    // instead of repeating it.
    GameData game;
    return ReadJson(body, game).error;
}

// Keeps order and duplicates, so the size of the result is the number of matching lines.
Lines With(const Lines& lines, const std::string& part) {
    Lines out;
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(out),
                 [&](const std::string& l) { return l.find(part) != std::string::npos; });
    return out;
}

// What the remote-game scene data sets up.
struct CardScene {
    std::string sceneId = "game-7"; // the card's jsonUrl
    int orientation = 1;            // Root::GameOrientation; -1: the scene has no Root
    bool panels = true;             // rightPanel and UpPanel set
    bool overlay = true;            // "AdsBreakCanvas" with its overlay child
    float upPanelHeight = 300;      // the card's default
    int screenWidth = 800;
    int screenHeight = 480;
    bool jsonLoader = false;        // a JsonLoader in the scene, with `loaderId`
    std::string loaderId;
    bool loaderDestroyed = false;   // ...destroyed before the first frame
    bool adsController = false;     // the persistent AdsController, with WTime 2
};

// The remote-game scene (1) and an empty menu (0), on a world whose simulated web view logs
// its calls into the captured log.
struct CardApp : WebViewWorld {
    Ref<GameLoaderWithResources> card;
    Ref<Root> root;
    Ref<SceneObject> cardPanel;
    Ref<SceneObject> overlay;
    Ref<Button> gameButton;
    Ref<Button> backButton;
    Ref<Text> title;
    Ref<Image> image;
    // The panel Refs stay empty in a scene built without `panels`, so SideShown() and TopShown()
    // may be called only when the panels exist.
    Ref<RectTransform> rightPanel;
    Ref<RectTransform> upPanel;
    Ref<SceneObject> countdownPanel;
    SpritePtr sceneSprite;
    // Its 6 x 4 size differs from the 2 x 2 placeholder, so a sprite's rectangle tells which
    // texture it shows.
    TexturePtr thumbnail = TestTexture(6, 4, "thumb");

    CardApp() {
        // Default answers for the good path. A test that needs another outcome scripts the same
        // URL again before Build(), as the failure table does.
        w.http.AnswerText(DocUrl("game-7"), kDocument);
        w.http.AnswerImage(kThumbUrl, thumbnail);
    }

    // Builds scene 1 and runs its first frame: the card starts its fetch.
    void Build(const CardScene& s) {
        // Set before the load, so that the scene's first frame already sees the right screen.
        w->screen.width = s.screenWidth;
        w->screen.height = s.screenHeight;
        w->RegisterScene(0, [](World& world) { world.CreateObject("Menu"); });
        // `s` is captured by value: the caller's argument may be a temporary, and the scene
        // function runs again when a test loads scene 1 a second time.
        w->RegisterScene(1, [this, s](World& world) { Scene(world, s); });
        w->LoadSceneNow(1);
        // The loader exists at the load but is gone before the first frame, in which the card
        // sends its request.
        if (s.loaderDestroyed) w->Destroy(*w->Find("Config"));
        w.Frame(kDt);
    }
    // Scene 1 built, its document and thumbnail fetched, and the log cleared.
    void Fetched(const CardScene& s = {}) {
        Build(s);
        // The first of these frames brings the document and sends the thumbnail's request; the
        // second brings the thumbnail.
        w.Frame(kDt);
        w.Frame(kDt);
        // Cleared so that a test sees just what its own calls log.
        w.log.Clear();
    }
    // ...and the card pressed.
    void Opened(const CardScene& s = {}) {
        Fetched(s);
        // No frame follows the click, so a RunFor() after this measures its times from the
        // opening.
        gameButton->Click();
    }

    // Runs `seconds` of frames and returns what they logged, each line stamped with the time
    // since the call, non-info ones marked "error: " or "warning: ".
    Lines RunFor(double seconds) {
        Lines out;
        // Starts at the present end of the log, so lines written before the call are left out of
        // the result.
        std::size_t seen = w.log.lines.size();
        // kDt is 0.25, which binary floating point holds exactly, so RunFor(3) runs twelve frames
        // and a line from the last one is stamped 3, not a value close to it. An argument below
        // 0.25 runs no frame.
        for (double t = kDt; t <= seconds; t += kDt) {
            w.Frame(kDt);
            for (; seen < w.log.lines.size(); ++seen) {
                const LogLine& l = w.log.lines[seen];
                const char* level = l.level == LogLevel::Error ? "error: " : l.level == LogLevel::Warning ? "warning: " : "";
                out.push_back(Stamp(t) + level + l.text);
            }
        }
        return out;
    }

    [[nodiscard]] bool SideShown() const { return rightPanel->Owner().ActiveSelf(); }
    [[nodiscard]] bool TopShown() const { return upPanel->Owner().ActiveSelf(); }

private:
    void Scene(World& world, const CardScene& s) {
        // An orientation of -1 builds the scene without a Root, and `root` then stays empty.
        if (s.orientation >= 0) {
            auto& r = world.CreateObject("Root").AddComponent<Root>();
            // The cast also lets through 2, a value outside the enum, which the layout tests use.
            r.GameOrientation = static_cast<Orientation>(s.orientation);
            root = r;
        }
        if (s.overlay) {
            SceneObject& canvas = world.CreateObject("AdsBreakCanvas");
            SceneObject& o = world.CreateObject("AdsBreakOverlay", &canvas);
            o.AddComponent<OverlayProbe>();
            // Starts off, so a test that expects the line "overlay off" has to switch it on first.
            o.SetActive(false);
            overlay = o;
        }
        if (s.jsonLoader) {
            SceneObject& config = world.CreateObject("Config");
            auto& loader = config.AddComponent<JsonLoader>();
            loader.jsonUrlID = s.loaderId;
            loader.adButton = world.CreateObject("Promo", &config).AddComponent<Button>();
            loader.adImage = loader.adButton->Owner().AddComponent<Image>();
        }
        if (s.adsController) {
            AdsRig ads = AdsRig::Build(world);
            // Short enough for the ad-button test, which runs 2.25 seconds and then expects the
            // countdown panel.
            ads.controller->WTime = 2;
            countdownPanel = ads.panel;
        }

        SceneObject& cardObject = world.CreateObject("Card");
        cardPanel = cardObject;
        title = world.CreateObject("Title", &cardObject).AddComponent<Text>();
        title->text = "Card title";
        SceneObject& thumb = world.CreateObject("Thumbnail", &cardObject);
        image = thumb.AddComponent<Image>();
        // The scene's own sprite. Failure tests compare against this pointer to show that the
        // image was left alone.
        sceneSprite = Sprite::Create(TestTexture(2, 2, "placeholder"), Rect{0, 0, 2, 2}, Vector2{0.5f, 0.5f});
        image->sprite = sceneSprite;
        gameButton = world.CreateObject("PlayButton", &cardObject).AddComponent<Button>();
        // The listeners keep a plain pointer to the World's log, which stays valid because the
        // button that holds them belongs to the same World.
        const Log* log = &world.log;
        // One scene binding and one listener added by code, because the card treats them
        // differently: once the record has arrived, the binding stays and the added listener is
        // replaced.
        gameButton->onClick.Bind([log] { log->Info("scene binding"); });
        gameButton->onClick.AddListener([log] { log->Info("earlier code listener"); });

        SceneObject& back = world.CreateObject("BackButton");
        backButton = back.AddComponent<Button>();
        // Hidden until a game opens; going back hides it again.
        back.SetActive(false);

        // The component sits on an object of its own, not on the card panel, so hiding the panel
        // during a game leaves the component's object active.
        SceneObject& player = world.CreateObject("RemoteGame");
        auto& c = player.AddComponent<GameLoaderWithResources>();
        c.jsonUrl = s.sceneId;
        c.gameButton = gameButton;
        c.gameNameText = title;
        c.gameImage = image;
        c.backButton = backButton;
        c.webViewContainer = cardObject;
        c.UpPanelHeight = s.upPanelHeight;
        if (s.panels) {
            SceneObject& side = world.CreateObject("RightPanel");
            SceneObject& top = world.CreateObject("UpPanel");
            rightPanel = side.AddComponent<RectTransform>();
            upPanel = top.AddComponent<RectTransform>();
            // Both panels start hidden, so a panel found active later was switched on by the card
            // and not by the scene.
            side.SetActive(false);
            top.SetActive(false);
            c.rightPanel = rightPanel;
            c.UpPanel = upPanel;
        }
        card = c;
        Ref<GameLoaderWithResources> bound = c;
        backButton->onClick.Bind([bound] { bound->OnBackButtonClick(); });
    }
};

// Is itself a CardApp, so a test of a single scene calls Build(), Fetched() or Opened() directly.
// The tests that loop over cases leave this one unbuilt and use an app of their own for each case.
class GameLoaderTest : public ::testing::Test, protected CardApp {};

// The lines of an opening, in order, from the press of the card to the end of the call.
Lines OpeningLines(bool overlayFound = true) {
    // The order counts: the view is opaque, hidden and stopped before the page loads, and it
    // becomes transparent only after Show. Without an AdsBreakCanvas the last two lines are absent
    // and no error takes their place.
    Lines lines = {"scene binding",
                   "[web view] created, hidden",
                   "[web view] SetBackgroundColor (0, 0, 0, 0)",
                   "[web view] HideToolbar",
                   "[web view] SetBackgroundColor (0, 0, 0, 1)",
                   "[web view] Hide",
                   "[web view] StopLoading",
                   "Loading game: " + kPlayUrl,
                   "[web view] Load " + kPlayUrl,
                   "[web view] Show",
                   "[web view] SetBackgroundColor (0, 0, 0, 0)"};
    if (overlayFound) {
        lines.push_back("AdsBreakCanvas found!");
        lines.push_back("Found AdsBreakCanvas by name");
    }
    return lines;
}

// --- The card ------------------------------------------------------------------------------

TEST_F(GameLoaderTest, TheFetchedRecordFillsTheCardAndGivesItsButtonTheOneListenerThatOpensTheGame) {
    Build({});
    // Build() ran a single frame, which sends the request; its answer comes in the next frame.
    ASSERT_EQ(w.http.Requests().size(), 1u);
    EXPECT_EQ(w.http.Requests()[0].url, DocUrl("game-7"));
    EXPECT_EQ(w.http.Requests()[0].timeoutSeconds, 0) << "no timeout";
    EXPECT_EQ(title->text, "Card title") << "nothing changes before the document arrives";

    // This frame both fills the title and sends the thumbnail's request, so the button works
    // before the picture is there.
    w.Frame(kDt);
    EXPECT_EQ(title->text, "Star Hop");
    EXPECT_EQ(image->sprite, sceneSprite) << "the thumbnail comes later, without holding up the listener";
    // Added listeners and scene bindings are counted apart. The one added listener is the card's
    // own, which took the place of the listener the scene's code had added.
    EXPECT_EQ(gameButton->onClick.AddedCount(), 1u);
    EXPECT_EQ(gameButton->onClick.BoundCount(), 1u);
    ASSERT_EQ(w.http.Requests().size(), 2u);
    EXPECT_EQ(w.http.Requests()[1].url, kThumbUrl);
    EXPECT_EQ(w.http.Requests()[1].kind, HttpBodyKind::Image);
    EXPECT_EQ(w.http.Requests()[1].timeoutSeconds, 0);

    w.Frame(kDt);
    ASSERT_NE(image->sprite, nullptr);
    EXPECT_EQ(image->sprite->texture, thumbnail);
    EXPECT_EQ(image->sprite->rect, Rect(0, 0, 6, 4)) << "the whole texture";
    EXPECT_EQ(image->sprite->pivot, Vector2(0.5f, 0.5f));

    // Clearing first makes the click's lines the whole log, so the comparison also proves that
    // "earlier code listener" is missing.
    w.log.Clear();
    gameButton->Click();
    EXPECT_EQ(w.log.Texts(), OpeningLines()) << "the scene binding stays; the earlier code listener is gone";
}

// Checks where the id comes from and that it reaches the URL unchanged, by comparing each document
// request that the scene sends.
TEST_F(GameLoaderTest, TheRequestCarriesTheIdAsItStandsFromTheRegisteredJsonLoaderOrTheSceneSetJsonUrl) {
    struct Case {
        const char* name;
        CardScene scene;
        std::string id;   // the id the request ends with
        int requests;     // document requests: the card's, and the loader's when one runs
    };
    auto scene = [](std::string sceneId, bool loader, std::string loaderId, bool destroyed = false) {
        CardScene s;
        s.sceneId = std::move(sceneId);
        s.jsonLoader = loader;
        s.loaderId = std::move(loaderId);
        s.loaderDestroyed = destroyed;
        return s;
    };
    // With a live loader the count is 2, because the loader asks for the document itself and the
    // card uses the same id. The destroyed loader is gone before the first frame and sends
    // nothing, which leaves the card's one request.
    const Case cases[] = {
        {"no loader: the scene-set id", scene("game-7", false, ""), "game-7", 1},
        {"no loader, an empty id: the key with no value", scene("", false, ""), "", 1},
        {"spaces, & and # are not escaped", scene("my game&mode=2#top", false, ""), "my game&mode=2#top", 1},
        {"a registered loader's id replaces the scene-set one", scene("game-7", true, "loader-9"), "loader-9", 2},
        {"a registered loader's empty id is used too", scene("game-7", true, ""), "", 2},
        {"a destroyed loader counts as none", scene("game-7", true, "loader-9", true), "game-7", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CardApp app;
        app.Build(c.scene);
        int documents = 0;
        for (const auto& r : app.w.http.Requests()) {
            // Skips whatever is not a document request, so the count covers the two readers alone.
            if (r.url.find("/jsongenerate/") == std::string::npos) continue;
            ++documents;
            EXPECT_EQ(r.url, DocUrl(c.id));
        }
        EXPECT_EQ(documents, c.requests);
        // The expected URLs come from DocUrl(), so this shows that DocUrl() adds the id raw;
        // otherwise the comparison above could agree on an escaped id.
        EXPECT_TRUE(DocUrl(c.id).ends_with("game_id=" + c.id));
        // The card writes the id it used back into its own field, so a loader's id is visible here
        // too.
        EXPECT_EQ(app.card->jsonUrl, c.id);
    }
}

// Covers both fetches. A failed document must leave the title, the image and the button's
// listeners as the scene set them, while a failed thumbnail costs the picture alone.
TEST_F(GameLoaderTest, TheDocumentAndThumbnailRowsKeepTheCardInItsSceneStateOnEveryFailure) {
    struct Case {
        const char* name;
        std::string body;       // the document's text; empty: `documentError` instead
        std::string documentError;
        long status;
        std::string thumbError; // empty: the thumbnail arrives
        Lines errors;           // error lines, in order
        std::string title;      // the card's title afterwards
        bool opens;             // the card's button opens the game
        bool thumbnail;         // the image shows the thumbnail
    };
    const std::string notJson = "<html>busy</html>";
    const std::string array = R"([{"title": "Star Hop"}])";
    // The number in place of the title makes the reader reject the whole record, so the usable
    // `url` beside it isn't taken either.
    const std::string wrongType = R"({"title": 7, "url": "https://games.test/play/7"})";
    const std::string noTitle = R"({"url": "https://games.test/play/7", "thumbnailUrl": "https://games.test/thumb/7.png"})";
    const std::string closeGame = R"({"title": "Star Hop", "url": "https://games.test/play/7",
        "thumbnailUrl": "https://games.test/thumb/7.png", "CloseGame": true})";
    const std::string noThumb = R"({"title": "Star Hop", "url": "https://games.test/play/7"})";
    // A record without a title is still accepted, so its row ends with an empty title and not with
    // the scene's text. A record without thumbnailUrl still sends a thumbnail request, which is
    // why that row expects an error and a game that opens.
    const Case cases[] = {
        {"the whole document", kDocument, "", 0, "", {}, "Star Hop", true, true},
        {"CloseGame true changes nothing", closeGame, "", 0, "", {}, "Star Hop", true, true},
        {"no title: the title is emptied", noTitle, "", 0, "", {}, "", true, true},
        {"no thumbnailUrl: its request fails; the game still opens", noThumb, "", 0, "",
         {"Failed to load thumbnail: no scripted answer for "}, "Star Hop", true, false},
        {"the thumbnail fails: the image keeps its sprite", kDocument, "", 0, "HTTP/1.1 404 Not Found",
         {"Failed to load thumbnail: HTTP/1.1 404 Not Found"}, "Star Hop", true, false},
        {"an HTTP error status", "", "HTTP/1.1 500 Internal Server Error", 500, "",
         {"Failed to load JSON: HTTP/1.1 500 Internal Server Error"}, "Card title", false, false},
        {"no connection", "", "Couldn't connect to server", 0, "", {"Failed to load JSON: Couldn't connect to server"},
         "Card title", false, false},
        {"a body that is not JSON: the reader's text", notJson, "", 0, "", {"Failed to load JSON: " + ReaderError(notJson)},
         "Card title", false, false},
        {"an array, not one object", array, "", 0, "", {"Failed to load JSON: " + ReaderError(array)}, "Card title",
         false, false},
        {"a field of the wrong type", wrongType, "", 0, "", {"Failed to load JSON: " + ReaderError(wrongType)},
         "Card title", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CardApp app;
        // An empty body picks the error answer, which takes the place of the document that
        // CardApp's constructor scripted.
        if (c.body.empty()) {
            app.w.http.AnswerError(DocUrl("game-7"), c.documentError, c.status);
        } else {
            app.w.http.AnswerText(DocUrl("game-7"), c.body);
        }
        if (!c.thumbError.empty()) app.w.http.AnswerError(kThumbUrl, c.thumbError, 404);
        app.Build({});
        // Three frames after Build() are one more than the document and its thumbnail need, so
        // both outcomes are settled before the checks.
        app.w.Frame(kDt);
        app.w.Frame(kDt);
        app.w.Frame(kDt);

        EXPECT_EQ(app.w.log.Texts(LogLevel::Error), c.errors);
        EXPECT_EQ(app.title->text, c.title);
        // Compares two truth values: the scene's sprite must still be in place in exactly the rows
        // that show no thumbnail.
        EXPECT_EQ(app.image->sprite == app.sceneSprite, !c.thumbnail);
        if (!c.opens) {
            EXPECT_EQ(app.w.http.Requests().size(), 1u) << "no thumbnail is fetched";
        }
        for (const auto& r : app.w.http.Requests()) EXPECT_FALSE(r.aborted);

        app.w.log.Clear();
        app.gameButton->Click();
        const Lines clicked = app.w.log.Texts();
        // The two counts mirror each other. A row that opens the game has replaced the earlier
        // listener, and a row that doesn't still runs it.
        EXPECT_EQ(std::count(clicked.begin(), clicked.end(), "Loading game: " + kPlayUrl), c.opens ? 1 : 0);
        EXPECT_EQ(std::count(clicked.begin(), clicked.end(), "earlier code listener"), c.opens ? 0 : 1)
            << "a failed fetch leaves the button's listeners as they were";
        EXPECT_EQ(app.views.Views().size(), c.opens ? 1u : 0u);
    }
}

// --- Opening and layout --------------------------------------------------------------------

TEST_F(GameLoaderTest, OpeningPlaysTheGameBehindTheCardWithTheBackButtonAndThreeSizeWaits) {
    // Runs with and without the canvas to show that a missing overlay changes nothing in the
    // opening but its two log lines.
    for (bool withOverlay : {true, false}) {
        SCOPED_TRACE(withOverlay ? "with AdsBreakCanvas" : "a scene without AdsBreakCanvas");
        CardApp app;
        CardScene s;
        s.overlay = withOverlay;
        app.Opened(s);
        EXPECT_EQ(app.w.log.Texts(), OpeningLines(withOverlay));

        const auto& view = app.View();
        EXPECT_TRUE(view.visible);
        EXPECT_EQ(view.background, Color::Clear());
        EXPECT_FALSE(view.toolbarShown);
        EXPECT_FALSE(view.fileAccess) << "this player allows no file access";
        EXPECT_EQ(view.frame, Rect(0, 0, 0, 0)) << "the platform's frame until the first wait ends";
        EXPECT_FALSE(app.cardPanel->ActiveSelf());
        EXPECT_TRUE(app.backButton->Owner().ActiveSelf());
        EXPECT_FALSE(app.SideShown()) << "the panels keep their visibility until a wait ends";
        EXPECT_FALSE(app.TopShown());
        SceneObject* object = app.w->Find("WebView");
        ASSERT_NE(object, nullptr);
        // The object is found by its name, and the card's Ref must point at the component on that
        // same object.
        EXPECT_EQ(app.card->webView.Get(), object->GetComponent<WebView>());

        // The opening starts three waits of 3 seconds that run side by side, so all of them end in
        // the same frame and log the same rectangle: 800 - 350 = 450 wide and the full 480 high.
        const std::string frame = "3 [web view] SetFrame (0, 0, 450, 480)";
        EXPECT_EQ(app.RunFor(4), (Lines{"0.25 Page Started: " + kPlayUrl,
                                        "0.5 Page Finished: " + kPlayUrl + " with status code: 200", frame, frame,
                                        frame}));
        EXPECT_TRUE(app.SideShown());
        EXPECT_FALSE(app.TopShown());
    }
}

// Checks the rectangle of the web view and the panel beside it for screen sizes and orientations,
// after the size waits have ended.
TEST_F(GameLoaderTest, TheFrameAndPanelsFollowTheOrientationOnceTheSizeWaitEnds) {
    struct Case {
        const char* name;
        int width, height, orientation;
        float upPanelHeight;
        Rect frame;
        bool side;
    };
    // Landscape takes 350 off the width, so 800 gives 450 and 320 gives -30. Portrait takes the
    // top panel's height off instead: of 800, a panel of 300 leaves 500 from y = 300, and a panel
    // of 200 leaves 600 from y = 200.
    const Case cases[] = {
        {"landscape 800 x 480", 800, 480, 1, 300, {0, 0, 450, 480}, true},
        {"portrait 480 x 800", 480, 800, 0, 300, {0, 300, 480, 500}, false},
        {"portrait with a 200 top panel", 480, 800, 0, 200, {0, 200, 480, 600}, false},
        {"a value outside the enum lays out as portrait", 480, 800, 2, 300, {0, 300, 480, 500}, false},
        {"a screen narrower than the panel: passed on unclamped", 320, 480, 1, 300, {0, 0, -30, 480}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CardApp app;
        CardScene s;
        s.screenWidth = c.width;
        s.screenHeight = c.height;
        s.orientation = c.orientation;
        s.upPanelHeight = c.upPanelHeight;
        app.Opened(s);
        // Exactly long enough: the waits end in the twelfth frame, the last one this call runs.
        app.RunFor(3);
        EXPECT_EQ(app.View().frame, c.frame);
        EXPECT_EQ(app.SideShown(), c.side);
        EXPECT_EQ(app.TopShown(), !c.side);
        EXPECT_EQ(static_cast<int>(app.root->GameOrientation), c.orientation) << "laying out changes no value";
    }
}

// The anchors are set in the frame that Build() runs, so no game has to be opened for this.
TEST_F(GameLoaderTest, ThePanelsAreAnchoredAlongTheTopAndTheRightEdgeAtTheFirstFrame) {
    CardScene s;
    s.upPanelHeight = 120;
    Build(s);
    EXPECT_EQ(upPanel->anchorMin, Vector2(0, 1));
    EXPECT_EQ(upPanel->anchorMax, Vector2(1, 1));
    EXPECT_EQ(upPanel->pivot, Vector2(0.5f, 1));
    // The anchors span the width from 0 to 1, so a sizeDelta of 0 means the parent's full width,
    // and 120 is the height itself, since both y anchors are 1. The right panel works the same way
    // with the axes swapped.
    EXPECT_EQ(upPanel->sizeDelta, Vector2(0, 120));
    EXPECT_EQ(rightPanel->anchorMin, Vector2(1, 0));
    EXPECT_EQ(rightPanel->anchorMax, Vector2(1, 1));
    EXPECT_EQ(rightPanel->pivot, Vector2(1, 0.5f));
    EXPECT_EQ(rightPanel->sizeDelta, Vector2(300, 0));
    // y grows upwards here: a panel of 120 under the top edge of 480 starts at 360. In the same
    // way the right panel of 300 starts at x = 800 - 300 = 500.
    EXPECT_EQ(upPanel->WorldRect(), Rect(0, 360, 800, 120)) << "the full width along the top edge";
    EXPECT_EQ(rightPanel->WorldRect(), Rect(500, 0, 300, 480)) << "the full height along the right edge";
    EXPECT_FALSE(SideShown()) << "anchoring changes no visibility";
    EXPECT_FALSE(TopShown());
}

// Checks the toggle twice, right after the call and again when the waits it started have ended,
// because the panels switch at once while the web view's frame follows later.
TEST_F(GameLoaderTest, OrientateRightPanelTogglesTheTwoLayoutsAndLeavesAnyOtherValue) {
    struct Case {
        const char* name;
        int before, after;
        bool sideAtOnce, topAtOnce; // right after the toggle
        Rect frame;                 // once its waits end
        bool side;
    };
    // On 800 x 480 the portrait layout leaves 480 - 300 = 180 from y = 300. For the value 2 the
    // toggle leaves both panels as the test set them, and the waits then hide the side panel.
    const Case cases[] = {
        {"landscape to portrait", 1, 0, false, true, {0, 300, 800, 180}, false},
        {"portrait to landscape", 0, 1, true, false, {0, 0, 450, 480}, true},
        {"2 stays, the panels stay; the waits lay out as portrait", 2, 2, true, true, {0, 300, 800, 180}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CardApp app;
        CardScene s;
        s.orientation = c.before;
        app.Opened(s);
        app.RunFor(3);
        // Both panels are switched on and one size is spoiled, so the checks below show what the
        // toggle itself sets and not what the opening left behind.
        app.rightPanel->Owner().SetActive(true);
        app.upPanel->Owner().SetActive(true);
        app.rightPanel->sizeDelta = {1, 1};
        app.w.log.Clear();

        app.card->OrientateRightPanel();
        EXPECT_EQ(static_cast<int>(app.root->GameOrientation), c.after);
        EXPECT_EQ(app.SideShown(), c.sideAtOnce);
        EXPECT_EQ(app.TopShown(), c.topAtOnce);
        EXPECT_EQ(app.rightPanel->sizeDelta, Vector2(300, 0)) << "re-anchored";
        EXPECT_EQ(app.w.log.Texts(), Lines{"[web view] SetBackgroundColor (0, 0, 0, 0)"});
        EXPECT_EQ(app.w->screen.OrientationSets(), 1) << "only Root's first frame set the screen";

        // Builds the line that the simulated view logs. %g prints whole numbers without decimals,
        // so the first row gives "(0, 300, 800, 180)".
        const std::string frame = "3 [web view] SetFrame " + [&] {
            char buf[64];
            std::snprintf(buf, sizeof buf, "(%g, %g, %g, %g)", c.frame.x, c.frame.y, c.frame.width, c.frame.height);
            return std::string(buf);
        }();
        // Two waits, where an opening starts three. Running 4 seconds goes past their end at 3, so
        // a later one would show as well.
        EXPECT_EQ(app.RunFor(4), (Lines{frame, frame})) << "two waits";
        EXPECT_EQ(app.View().frame, c.frame);
        EXPECT_EQ(app.SideShown(), c.side);
        EXPECT_EQ(app.TopShown(), !c.side);
    }
}

// Covers the two ways to have no view, never opened and already closed. Orientation and panels
// must still change, while whatever needs the view is skipped.
TEST_F(GameLoaderTest, WithoutALiveViewTheLayoutChangesButNoViewStepRuns) {
    for (bool afterBack : {false, true}) {
        SCOPED_TRACE(afterBack ? "after back" : "before any opening");
        CardApp app;
        if (afterBack) {
            app.Opened();
            app.card->OnBackButtonClick();
        } else {
            app.Fetched();
        }
        app.w.log.Clear();
        // Spoiled so that the size found afterwards proves the panel was anchored again.
        app.upPanel->sizeDelta = {1, 1};

        app.card->OrientateRightPanel();
        EXPECT_EQ(app.root->GameOrientation, Orientation::Portrait);
        EXPECT_FALSE(app.SideShown());
        EXPECT_TRUE(app.TopShown());
        EXPECT_EQ(app.upPanel->sizeDelta, Vector2(0, 300)) << "re-anchored";
        app.card->UpdateSize();
        app.card->ReplayGame();
        // Four seconds outlast the size wait of 3, so a wait started by one of these calls would
        // show up in the lines.
        EXPECT_EQ(app.RunFor(4), Lines{}) << "no view call, no wait, no error";
        EXPECT_TRUE(app.TopShown());
        EXPECT_TRUE(app.cardPanel->ActiveSelf());
    }
}

// Without a Root there is no orientation to read. The opening itself still works, and the lack is
// reported when a wait ends or the toggle is pressed.
TEST_F(GameLoaderTest, WithoutARootTheLayoutReportsTheMissingRootAndChangesNothing) {
    CardScene s;
    s.orientation = -1;
    Opened(s);
    const Lines waits = RunFor(3);
    // Two page events and then one error for each of the three waits; the loop below starts at 2
    // to pass over the page events.
    ASSERT_EQ(waits.size(), 5u) << ::testing::PrintToString(waits);
    for (std::size_t i = 2; i < waits.size(); ++i) {
        EXPECT_TRUE(waits[i].starts_with("3 error: ")) << waits[i];
        EXPECT_NE(waits[i].find("Root"), std::string::npos) << waits[i];
    }
    EXPECT_EQ(View().frame, Rect(0, 0, 0, 0));
    EXPECT_FALSE(SideShown());
    EXPECT_FALSE(TopShown());

    w.log.Clear();
    // Guard() turns the failure into one logged error, so it doesn't reach the test as it would
    // from a direct call.
    w->Guard(nullptr, "button", [this] { card->OrientateRightPanel(); });
    ASSERT_EQ(w.log.lines.size(), 1u);
    EXPECT_EQ(w.log.lines[0].level, LogLevel::Error);
    EXPECT_NE(w.log.lines[0].text.find("Root"), std::string::npos);
    EXPECT_EQ(RunFor(4), Lines{}) << "no wait was started";
    EXPECT_FALSE(SideShown());
    EXPECT_FALSE(TopShown());
}

// --- Back ----------------------------------------------------------------------------------

TEST_F(GameLoaderTest, BackTearsTheViewDownAndShowsTheCardAgain) {
    for (bool withOverlay : {true, false}) {
        SCOPED_TRACE(withOverlay ? "with the overlay on" : "a scene without AdsBreakCanvas");
        CardApp app;
        CardScene s;
        s.overlay = withOverlay;
        app.Opened(s);
        app.RunFor(3);
        // Switched on by hand, because an overlay that is already off would not log "overlay off".
        if (withOverlay) app.overlay->SetActive(true);
        app.w.log.Clear();

        app.backButton->Click();
        // The view is hidden and stopped before the overlay is handled, and a missing overlay must
        // not keep the rest of the teardown from running.
        Lines expected = {"Back button clicked", "[web view] Hide", "[web view] StopLoading"};
        expected.push_back(withOverlay ? "overlay off"
                                       : "cannot switch the ad-break overlay off: the scene has no active "
                                         "'AdsBreakCanvas' with a child");
        EXPECT_EQ(app.w.log.Texts(), expected);
        EXPECT_FALSE(app.card->webView);
        EXPECT_EQ(app.w->Find("WebView"), nullptr) << "gone in the same frame";
        // The simulated service keeps its record of a view after the object is gone, so the
        // destruction can still be read here.
        EXPECT_TRUE(app.View().destroyed);
        EXPECT_FALSE(app.backButton->Owner().ActiveSelf());
        EXPECT_FALSE(app.SideShown());
        EXPECT_FALSE(app.TopShown());
        EXPECT_TRUE(app.cardPanel->ActiveSelf());
        // The back button closes the game and stays in the scene; Back() is the call that goes on
        // to scene 0.
        EXPECT_EQ(app.w->ActiveSceneIndex(), 1);
    }
}

// Opens and closes the game while the thumbnail is still being fetched, to show that going back
// also ends the fetch.
TEST_F(GameLoaderTest, BackBeforeTheThumbnailArrivesStopsItsFetchAndTheCardKeepsItsImage) {
    // Requests now wait for Complete(), which lets the test hold the thumbnail in flight for as
    // long as it needs.
    w.http.autoComplete = false;
    Build({});
    w.http.Complete(DocUrl("game-7"));
    w.Frame(kDt);
    w.Frame(kDt);
    ASSERT_EQ(w.http.Requests().size(), 2u);
    ASSERT_EQ(w.http.InFlight(), 1u) << "the thumbnail is on its way";

    gameButton->Click();
    EXPECT_TRUE(View().visible) << "the card opens before its thumbnail";
    card->OnBackButtonClick();
    EXPECT_TRUE(w.http.Requests()[1].aborted);
    EXPECT_EQ(w.http.InFlight(), 0u);

    // The aborted request is no longer in flight, so completing the rest must not bring the
    // picture after all.
    w.http.CompleteAll();
    w.log.Clear();
    // The opening's waits would have ended at 3 seconds, so a run of 4 also shows that going back
    // stopped them.
    EXPECT_EQ(RunFor(4), Lines{}) << "no thumbnail, and no size wait frames anything";
    EXPECT_EQ(image->sprite, sceneSprite);
}

// Tells the two ways back apart: OnBackButtonClick() tears down an open game and stays, while
// Back() does the same and then loads scene 0, even when no game is open.
TEST_F(GameLoaderTest, ASecondBackOnlyLogsAndBackLoadsSceneZeroWithOrWithoutAGame) {
    struct Case {
        const char* name;
        bool open;
        bool toMenu; // Back rather than OnBackButtonClick
        int presses;
    };
    const Case cases[] = {
        {"back twice: the second press only logs", true, false, 2},
        {"Back with a game: the teardown, then scene 0", true, true, 1},
        {"Back with no game open: the line, then scene 0", false, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CardApp app;
        // The conditional only chooses which call to make; Opened() runs Fetched() first, so the
        // record is there in both cases.
        c.open ? app.Opened() : app.Fetched();
        app.w.log.Clear();
        for (int i = 0; i < c.presses; ++i) c.toMenu ? app.card->Back() : app.card->OnBackButtonClick();
        const Lines lines = app.w.log.Texts();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "Back button clicked"), c.presses);
        // One teardown logs two view lines, Hide and StopLoading. A count of 2 after two presses
        // therefore means that the second press did not touch the view.
        EXPECT_EQ(With(lines, "[web view]").size(), c.open ? 2u : 0u) << "one teardown at most";
        // The scene change is looked for after a frame, which gives the load its turn.
        app.w.Frame(kDt);
        EXPECT_EQ(app.w->ActiveSceneIndex(), c.toMenu ? 0 : 1);
        if (c.toMenu) {
            EXPECT_FALSE(app.card) << "the card ends with its scene";
        }
    }
}

// Checks that closing a game leaves the card ready for another opening, without a second listener
// or a leftover wait.
TEST_F(GameLoaderTest, OpenBackOpenCreatesANewViewObjectAndKeepsTheFetchedListener) {
    Opened();
    const Ref<SceneObject> first = w->Find("WebView");
    card->OnBackButtonClick();
    w.Frame(kDt);
    w.log.Clear();

    gameButton->Click();
    // The lines are those of a first opening, with no Hide for an older view in front, because
    // going back had already destroyed it.
    EXPECT_EQ(w.log.Texts(), OpeningLines());
    EXPECT_FALSE(first);
    ASSERT_NE(w->Find("WebView"), nullptr);
    ASSERT_EQ(views.Views().size(), 2u);
    EXPECT_TRUE(views.Views()[0]->destroyed);
    EXPECT_FALSE(views.Views()[1]->destroyed);
    EXPECT_EQ(gameButton->onClick.AddedCount(), 1u);
    // One frame passed before the second opening, so the first one's waits would have ended 2.75
    // seconds into this run. They would make six lines if going back had left them alive.
    EXPECT_EQ(With(RunFor(3), "SetFrame").size(), 3u) << "only the new opening's three waits";
}

// OpenGame() is called directly with another address, because the card panel, and the button on
// it, is hidden while a game is open.
TEST_F(GameLoaderTest, AnOpeningWhileAViewIsLiveReplacesTheOlderView) {
    Opened();
    GameData game;
    game.url = "https://games.test/play/8";
    card->OpenGame(game);
    ASSERT_EQ(views.Views().size(), 2u);
    EXPECT_TRUE(views.Views()[0]->destroyed);
    EXPECT_EQ(View().loads, Lines{"https://games.test/play/8"});
    // The older view's component must be gone as soon as the call returns; no frame is stepped in
    // between.
    EXPECT_EQ(w->FindObjectsOfType<WebView>().size(), 1u);
}

TEST_F(GameLoaderTest, APageStartInsideTheGameHidesTheCardPanelAgain) {
    Opened();
    // One second lets the first page's start and finish events pass, at 0.25 and 0.5, so the only
    // page event left is the new page's.
    RunFor(1);
    // Shown by hand, so that finding it hidden again proves the page start did it.
    cardPanel->SetActive(true);
    w.log.Clear();
    card->ReloadLastGame("https://games.test/play/7/level-2");
    // A run of 0.25 is a single frame. What ReloadLastGame() logs at once comes before RunFor()
    // begins and so isn't part of its result.
    EXPECT_EQ(RunFor(0.25), Lines{"0.25 Page Started: https://games.test/play/7/level-2"});
    EXPECT_FALSE(cardPanel->ActiveSelf());
}

// --- Replay, ads and page audio ------------------------------------------------------------

TEST_F(GameLoaderTest, ReplayShowsTheViewTurnsTheOverlayOffAndResumesTheVmAudio) {
    // Gives the script a recognisable result, which must come back in the log line at the end.
    views.AnswerScriptsContaining("resume()", {"R5", ""});
    Opened();
    RunFor(1);
    // The view is hidden and the overlay switched on, so that each step of ReplayGame() has
    // something to undo and leaves its line.
    card->webView->Hide(WebViewTransition{});
    overlay->SetActive(true);
    w.log.Clear();

    card->ReplayGame();
    EXPECT_EQ(w.log.Texts(), (Lines{"[web view] Show", "overlay off", "[web view] EvaluateJavaScript"}));
    EXPECT_TRUE(View().visible);
    ASSERT_EQ(View().scripts.size(), 1u);
    EXPECT_EQ(View().scripts[0], PageScripts::resume_vm_audio);
    // The script's result arrives one frame after the call, so it is absent from the lines
    // compared above.
    EXPECT_EQ(RunFor(0.25), Lines{"0.25 Unmute command sent. Result: R5"});
}

// Presses the ad buttons with and without a registered controller; without one they must pass
// quietly.
TEST_F(GameLoaderTest, TheAdButtonsReachTheRegisteredControllerAndDoNothingWithoutOne) {
    for (bool registered : {true, false}) {
        SCOPED_TRACE(registered ? "a registered AdsController" : "none registered");
        CardApp app;
        CardScene s;
        s.adsController = registered;
        app.Fetched(s);
        app.card->rewardAds();
        app.card->startAds();
        app.card->StartDelayedAction();
        if (registered) {
            EXPECT_EQ(app.w.log.Texts(), Lines{"🔹 Showing rewarded ad..."});
            EXPECT_FALSE(app.countdownPanel->ActiveSelf());
            // WTime is 2, so nine frames of 0.25 s go one frame past it.
            app.RunFor(2.25);
            EXPECT_TRUE(app.countdownPanel->ActiveSelf()) << "the controller's periodic loop runs";
        } else {
            // Longer than the 2 seconds of the other case, so a loop running without a controller
            // would have had time to log.
            EXPECT_EQ(app.RunFor(3), Lines{});
        }
    }
}

// Calls each operation twice, first with a live view and then after going back, and checks both
// what reaches the page and what is logged.
TEST_F(GameLoaderTest, EachPageAudioOperationRunsOnThePlayersOwnView) {
    struct Case {
        const char* name;
        // Lambdas without captures convert to plain function pointers, so the table can hold the
        // calls.
        void (*call)(GameLoaderWithResources& card);
        std::string_view script; // empty: a page replacement, loading `load`
        std::string load;
        Lines withView;          // logged at once with a live view
        Lines withoutView;       // after back; "error" marks the engine's missing-view report
    };
    // Without a view an operation does one of three things: it stays silent, logs a message of its
    // own, or fails on the missing view, which is marked "error" and compared by level and not by
    // full text.
    const Case cases[] = {
        {"MuteScratchGame", [](GameLoaderWithResources& c) { c.MuteScratchGame(); }, PageScripts::suspend_vm_audio, "",
         {}, {}},
        {"UnmuteScratchGame", [](GameLoaderWithResources& c) { c.UnmuteScratchGame(); }, PageScripts::resume_vm_audio,
         "", {}, {"error"}},
        {"PauseWebViewAudio", [](GameLoaderWithResources& c) { c.PauseWebViewAudio(); }, PageScripts::pause_page_audio,
         "", {"✅ WebView audio + AudioContext paused"}, {}},
        {"PauseAndMuteWebViewAudio", [](GameLoaderWithResources& c) { c.PauseAndMuteWebViewAudio(); },
         PageScripts::pause_and_mute_page_audio, "", {"Requested mute/pause on WebView audio"},
         {"WebView is null — cannot mute audio"}},
        {"ResumeWebViewAudio", [](GameLoaderWithResources& c) { c.ResumeWebViewAudio(); },
         PageScripts::resume_page_media, "", {"✅ WebView audio and iframes resumed"}, {}},
        {"MuteWebViewSound", [](GameLoaderWithResources& c) { c.MuteWebViewSound(); },
         PageScripts::mute_audio_context_gain, "", {"🔇 WebView sound muted"}, {}},
        {"UnmuteWebViewSound", [](GameLoaderWithResources& c) { c.UnmuteWebViewSound(); },
         PageScripts::unmute_audio_context_gain, "", {"🔊 WebView sound unmuted"}, {}},
        {"MuteWebViewAudio", [](GameLoaderWithResources& c) { c.MuteWebViewAudio(); }, PageScripts::mute_media_elements,
         "", {}, {"error"}},
        {"ForceStopWebGame", [](GameLoaderWithResources& c) { c.ForceStopWebGame(); }, "", "about:blank",
         {"✅ Web game forcibly stopped with about:blank"}, {}},
        {"ReloadLastGame", [](GameLoaderWithResources& c) { c.ReloadLastGame("https://games.test/play/9"); }, "",
         "https://games.test/play/9", {"🔁 Game reloaded: https://games.test/play/9"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CardApp app;
        app.Opened();
        // Lets the first page's events pass, so they don't mix with the lines of the call.
        app.RunFor(1);
        app.w.log.Clear();
        c.call(*app.card);
        // The view's own line comes first, because the operation reaches the page before it logs
        // its message.
        Lines atOnce = {c.script.empty() ? "[web view] Load " + c.load : "[web view] EvaluateJavaScript"};
        atOnce.insert(atOnce.end(), c.withView.begin(), c.withView.end());
        EXPECT_EQ(app.w.log.Texts(), atOnce);
        if (c.script.empty()) {
            EXPECT_EQ(app.View().loads.back(), c.load);
        } else {
            // The opening runs no script, so the one script found must come from the call under
            // test.
            ASSERT_EQ(app.View().scripts.size(), 1u);
            EXPECT_EQ(app.View().scripts[0], c.script) << "byte for byte";
        }
        EXPECT_TRUE(app.View().visible) << "visibility is not touched";

        app.card->OnBackButtonClick();
        app.w.log.Clear();
        // Goes through Guard() because some operations fail without a view, and the failure has to
        // end as a logged error like one from a real button press.
        app.w->Guard(app.card.Get(), "button", [&] { c.call(*app.card); });
        const Lines after = app.w.log.Texts();
        if (c.withoutView == Lines{"error"}) {
            ASSERT_EQ(app.w.log.lines.size(), 1u);
            EXPECT_EQ(app.w.log.lines[0].level, LogLevel::Error);
            EXPECT_NE(after[0].find("WebView"), std::string::npos) << after[0];
        } else {
            EXPECT_EQ(after, c.withoutView);
        }
        // The old view's record can still be read, so its script count shows whether the second
        // call reached it.
        EXPECT_EQ(app.View().scripts.size(), c.script.empty() ? 0u : 1u) << "nothing more reaches the old view";
    }
}

// --- Registration --------------------------------------------------------------------------

TEST_F(GameLoaderTest, TheFirstLiveCardRegistersAndALaterOneRemovesItsOwnComponent) {
    Build({});
    EXPECT_EQ(GameLoaderWithResources::instance.Get(), card.Get());
    // Added while the first card is alive and registered, which is the condition for the newcomer
    // to remove itself.
    SceneObject& other = w->CreateObject("SecondCard");
    other.AddComponent<GameLoaderWithResources>();
    // Looked up straight after AddComponent() with no frame between, so the removal must happen
    // while the component is being added.
    EXPECT_EQ(other.GetComponent<GameLoaderWithResources>(), nullptr);
    EXPECT_TRUE(other.IsAlive()) << "only the component goes";
    EXPECT_EQ(GameLoaderWithResources::instance.Get(), card.Get());
    // A card sends its request in its first frame, so two frames would be enough for the second
    // one's request to show.
    w.Frame(kDt);
    w.Frame(kDt);
    const auto& requests = w.http.Requests();
    EXPECT_EQ(std::count_if(requests.begin(), requests.end(),
                            [](const ScriptedHttpClient::Request& r) { return r.url == DocUrl("game-7"); }),
              1)
        << "the removed one fetches nothing";

    const Ref<GameLoaderWithResources> first = card;
    // The old card must have left the slot before the new scene's card looks at it; otherwise the
    // new one would find a live card and remove itself.
    w->LoadSceneNow(1);
    EXPECT_FALSE(first);
    EXPECT_EQ(GameLoaderWithResources::instance.Get(), w->FindObjectOfType<GameLoaderWithResources>())
        << "the next scene's card registers";
}

} // namespace
