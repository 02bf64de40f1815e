#include "config/Catalogue.h"
#include "config/JsonLoader.h"

#include "config/ConfigRig.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::IsEmpty;

const std::string kPrefix = "https://catalogue.test/jsongenerate/api.php?game_id=";
const std::string kPromo = "https://img.test/promo.png";
const std::string kClick = "https://store.test/promo";
const char* kOff = "L'image est désactivée dans le fichier JSON.";

// A scene with a loader and its promotional button and image, on simulated services.
struct LoaderRig {
    TestWorld w;
    JsonLoader* loader = nullptr;
    Button* adButton = nullptr;
    Image* adImage = nullptr;

    // Registers scene `index`: an object "Loader" with a loader for `id`, and "AdButton"
    // scene-set active or not. `setup` sets further fields as scene data would.
    void Register(int index, std::string id, bool buttonActive = true,
                  std::function<void(JsonLoader&)> setup = nullptr) {
        w->RegisterScene(index, [=, this](World& world) {
            SceneObject& host = world.CreateObject("Loader");
            adButton = &MakeButton(world, "AdButton");
            adImage = adButton->GetComponent<Image>();
            adButton->Owner().SetActive(buttonActive);
            loader = &host.AddComponent<JsonLoader>();
            loader->jsonUrlID = id;
            loader->adButton = adButton;
            loader->adImage = adImage;
            if (setup) setup(*loader);
        });
    }
    void Launch(std::string id, bool buttonActive = true, std::function<void(JsonLoader&)> setup = nullptr) {
        Register(0, std::move(id), buttonActive, std::move(setup));
        w->LoadSceneNow(0);
    }
    [[nodiscard]] std::vector<std::string> Infos() const { return w.log.Texts(LogLevel::Info); }
};

// A document with the four flags and the promotional links.
std::string Flags(bool isActive, bool isWebViewVisible, bool isDorvelModeVisible, bool isDorvelDataVisible) {
    auto b = [](bool v) { return v ? "true" : "false"; };
    return std::string("{\"isActive\":") + b(isActive) + ",\"isWebViewVisible\":" + b(isWebViewVisible) +
           ",\"isDorvelModeVisible\":" + b(isDorvelModeVisible) + ",\"isDorvelDataVisible\":" +
           b(isDorvelDataVisible) + ",\"imageUrl\":\"" + kPromo + "\",\"clickUrl\":\"" + kClick + "\"}";
}

class JsonLoaderTest : public ::testing::Test {
protected:
    JsonLoaderTest() : savedOrigin_(CatalogueOrigin()) { SetCatalogueOrigin("https://catalogue.test"); }
    ~JsonLoaderTest() override { SetCatalogueOrigin(savedOrigin_); }

private:
    std::string savedOrigin_;
};

TEST_F(JsonLoaderTest, FetchesOnceAtItsFirstFrameWithTheIdAppendedUnchanged) {
    for (const std::string id : {"", "game 42", "a&b=c", "x#top", " padded "}) {
        LoaderRig rig;
        rig.Launch(id);
        EXPECT_THAT(rig.w.http.Requests(), IsEmpty()) << "nothing is fetched at creation";
        EXPECT_EQ(rig.loader->GetJsonFile(), kPrefix + id);
        rig.w.Run(1.0); // unanswered: the request fails, and nothing retries it
        ASSERT_EQ(rig.w.http.Requests().size(), 1u) << "id '" << id << "'";
        EXPECT_EQ(rig.w.http.Requests()[0].url, kPrefix + id);
        EXPECT_EQ(rig.w.http.Requests()[0].kind, HttpBodyKind::Text);
        EXPECT_EQ(rig.w.http.Requests()[0].timeoutSeconds, 0);
        EXPECT_THAT(rig.Infos(), ElementsAre("Début du chargement du fichier JSON."));
    }
}

TEST_F(JsonLoaderTest, InfoLinesAndButtonFollowTheFlags) {
    const std::string fetching = "L'image est activée. Téléchargement de l'image depuis : " + kPromo;
    const std::string gotImage = "Image téléchargée avec succès depuis : " + kPromo;
    const std::string wired = "Image et lien configurés.";
    struct Case {
        const char* name;
        std::string body;
        bool isActive;
        std::vector<std::string> after; // info lines after the success line
    };
    const std::vector<Case> cases = {
        {"every flag true", Flags(true, true, true, true), true, {fetching, "True", "True", gotImage, wired}},
        {"no web view", Flags(true, false, true, false), true, {fetching, kOff, "True", "False", gotImage, wired}},
        {"inactive", Flags(false, true, false, true), false, {kOff, "False", "True"}},
        {"both off", Flags(false, false, true, false), false, {kOff, kOff, "True", "False"}},
        {"empty record", "{}", false, {kOff, kOff, "False", "False"}},
    };
    for (const Case& c : cases) {
        LoaderRig rig;
        rig.w.http.AnswerText(kPrefix + "g", c.body);
        rig.w.http.AnswerImage(kPromo, TestTexture(8, 4));
        rig.Launch("g", /*buttonActive=*/!c.isActive);
        rig.w.Run(0.2);
        std::vector<std::string> expected = {"Début du chargement du fichier JSON.",
                                             "JSON téléchargé avec succès : " + c.body};
        expected.insert(expected.end(), c.after.begin(), c.after.end());
        EXPECT_EQ(rig.Infos(), expected) << c.name;
        EXPECT_EQ(rig.adButton->Owner().ActiveSelf(), c.isActive) << c.name << ": shown with its picture, or hidden";
        EXPECT_EQ(rig.w.http.Requests().size(), c.isActive ? 2u : 1u) << c.name;
        EXPECT_TRUE(rig.loader->IsConfigLoaded()) << c.name;
    }
}

TEST_F(JsonLoaderTest, ConfigCountsAsLoadedBeforeThePictureArrives) {
    const std::string body = R"({"title":"Space Run","url":"https://games.test/run","thumbnail":"https://img.test/t.png",)"
                             R"("isActive":true,"adsIntervalSeconds":"30","imageUrl":")" +
                             kPromo + R"(","clickUrl":")" + kClick + R"("})";
    LoaderRig rig;
    rig.w.http.autoComplete = false;
    rig.w.http.AnswerText(kPrefix + "g", body);
    const TexturePtr promo = TestTexture(16, 9);
    rig.w.http.AnswerImage(kPromo, promo);
    int raised = 0;
    bool loadedWhenRaised = false;
    rig.Launch("g", /*buttonActive=*/false, [&](JsonLoader& loader) {
        loader.OnConfigLoaded.AddListener([&] {
            ++raised;
            loadedWhenRaised = rig.loader->IsConfigLoaded();
        });
    });
    rig.w.Frame();
    EXPECT_FALSE(rig.loader->IsConfigLoaded());
    rig.w.http.Complete(kPrefix + "g");
    rig.w.Frame();

    EXPECT_TRUE(rig.loader->IsConfigLoaded());
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(loadedWhenRaised);
    EXPECT_TRUE(rig.loader->config.isActive);
    EXPECT_EQ(rig.loader->config.adsIntervalSeconds, "30") << "the other reader's keys don't disturb this one";
    EXPECT_EQ(rig.loader->config.clickUrl, kClick);
    ASSERT_EQ(rig.w.http.Requests().size(), 2u);
    EXPECT_EQ(rig.w.http.Requests()[1].url, kPromo);
    EXPECT_EQ(rig.w.http.Requests()[1].kind, HttpBodyKind::Image);
    EXPECT_EQ(rig.w.http.Requests()[1].timeoutSeconds, 0);
    EXPECT_FALSE(rig.adButton->Owner().ActiveSelf()) << "neither shown nor hidden before the picture";
    EXPECT_EQ(rig.adImage->sprite, nullptr);
    EXPECT_EQ(rig.adButton->onClick.AddedCount(), 0u);

    rig.w.http.Complete(kPromo);
    rig.w.Run(0.2);
    ExpectWholeSprite(rig.adImage->sprite, promo, Vector2{0, 0});
    EXPECT_TRUE(rig.adButton->Owner().ActiveSelf());
    ASSERT_TRUE(rig.adButton->Click());
    EXPECT_THAT(rig.w.urls.opened, ElementsAre(kClick));
    EXPECT_EQ(raised, 1);
}

TEST_F(JsonLoaderTest, UnreadDocumentLeavesTheSceneAndTheFlagAsTheyWere) {
    const std::string readerSuffix = " [JsonLoader on 'Loader', LoadAdConfig]";
    struct Case {
        const char* name;
        HttpResult answer;
        std::string error; // the whole error line, or "" for the reader's text with readerSuffix
    };
    auto text = [](std::string body) {
        HttpResult r;
        r.success = true;
        r.status = 200;
        r.text = std::move(body);
        return r;
    };
    HttpResult refused;
    refused.error = "Could not resolve host: catalogue.test";
    HttpResult notFound;
    notFound.status = 404;
    notFound.error = "HTTP 404";
    notFound.text = R"({"isActive":false})";
    const std::vector<Case> cases = {
        {"no connection", refused, "Erreur lors du chargement du JSON : Could not resolve host: catalogue.test"},
        {"error status with a record body", notFound, "Erreur lors du chargement du JSON : HTTP 404"},
        {"empty body", text(""), ""},
        {"array", text(R"([{"isActive":false}])"), ""},
        {"not JSON", text("<html>busy</html>"), ""},
        {"wrong type", text(R"({"isActive":0,"isDorvelModeVisible":true})"), ""},
    };
    for (const Case& c : cases) {
        LoaderRig rig;
        rig.w.http.Answer(kPrefix + "g", c.answer);
        int raised = 0;
        rig.Launch("g", /*buttonActive=*/true, [&](JsonLoader& loader) {
            loader.config.clickUrl = "https://scene.test/";
            loader.OnConfigLoaded.AddListener([&] { ++raised; });
        });
        rig.w.Run(1.0);
        ExpectOneDocumentError(rig.w.log, c.error, readerSuffix, c.name);
        EXPECT_FALSE(rig.loader->IsConfigLoaded()) << c.name;
        EXPECT_EQ(raised, 0) << c.name;
        EXPECT_TRUE(rig.adButton->Owner().ActiveSelf()) << c.name;
        EXPECT_EQ(rig.loader->config.clickUrl, "https://scene.test/") << c.name;
        EXPECT_EQ(rig.w.log.Count(LogLevel::Info, kOff), 0) << c.name;
        EXPECT_EQ(rig.w.http.Requests().size(), 1u) << c.name << ": no retry, no picture";
    }
}

TEST_F(JsonLoaderTest, FailedPictureLeavesTheButtonAsTheSceneSetIt) {
    struct Case {
        const char* name;
        std::string body;
        bool buttonActive;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"unreachable picture", Flags(true, true, true, true), false,
         "Erreur lors du chargement de l'image : HTTP 404 Not Found"},
        {"no imageUrl: the client's own error", R"({"isActive":true,"clickUrl":"https://store.test/"})", true,
         "Erreur lors du chargement de l'image : no scripted answer for "},
    };
    for (const Case& c : cases) {
        LoaderRig rig;
        rig.w.http.AnswerText(kPrefix + "g", c.body);
        rig.w.http.AnswerError(kPromo, "HTTP 404 Not Found", 404);
        rig.Launch("g", c.buttonActive);
        rig.w.Run(0.5);
        EXPECT_THAT(rig.w.log.Texts(LogLevel::Error), ElementsAre(c.error)) << c.name;
        EXPECT_TRUE(rig.loader->IsConfigLoaded()) << c.name;
        EXPECT_EQ(rig.adButton->Owner().ActiveSelf(), c.buttonActive) << c.name;
        EXPECT_EQ(rig.adButton->onClick.AddedCount(), 0u) << c.name;
        EXPECT_EQ(rig.adImage->sprite, nullptr) << c.name;
    }
}

TEST_F(JsonLoaderTest, NewerLoaderInALaterSceneTakesOverAndFetchesAgain) {
    LoaderRig rig;
    rig.w.http.autoComplete = false;
    rig.w.http.AnswerText(kPrefix + "first", Flags(true, true, true, true));
    rig.w.http.AnswerText(kPrefix + "second", Flags(false, true, false, false));
    rig.Launch("first");
    rig.w.Frame();
    rig.w.http.Complete(kPrefix + "first");
    rig.w.Frame();
    const Ref<JsonLoader> first = rig.loader;
    ASSERT_TRUE(first->IsConfigLoaded());
    EXPECT_EQ(JsonLoader::Instance, first);
    EXPECT_TRUE(first->Owner().KeptAcrossLoads());
    ASSERT_EQ(rig.w.http.InFlight(), 1u) << "its picture is still on the way";

    rig.Register(1, "second");
    rig.w->LoadScene(1);
    rig.w.Frame();
    EXPECT_FALSE(first) << "the newer loader destroyed the older one's object";
    EXPECT_TRUE(rig.w.http.Requests()[1].aborted) << "its picture request ended with it";
    EXPECT_EQ(JsonLoader::Instance, rig.loader);
    EXPECT_FALSE(rig.loader->IsConfigLoaded());

    rig.w.Frame();
    ASSERT_EQ(rig.w.http.Requests().size(), 3u);
    EXPECT_EQ(rig.w.http.Requests()[2].url, kPrefix + "second");
    rig.w.http.Complete(kPrefix + "second");
    rig.w.Frame();
    EXPECT_TRUE(rig.loader->IsConfigLoaded());
    EXPECT_FALSE(rig.adButton->Owner().ActiveSelf());
    EXPECT_EQ(rig.w.log.Count(LogLevel::Info, "Début du chargement du fichier JSON."), 2);
}

TEST_F(JsonLoaderTest, DorvelDataIsActiveOnlyWhileNoRecordIsThere) {
    struct Case {
        const char* name;
        std::string body; // "" : the document fails
        bool sceneSetsConfig;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"nothing read, scene left it empty", "", false, true},
        {"nothing read, scene gave values", "", true, false},
        {"empty record read", "{}", false, false},
        {"data flag read", R"({"isDorvelDataVisible":true})", true, true},
    };
    for (const Case& c : cases) {
        LoaderRig rig;
        if (c.body.empty()) {
            rig.w.http.AnswerError(kPrefix + "g", "Connection refused");
        } else {
            rig.w.http.AnswerText(kPrefix + "g", c.body);
        }
        rig.Launch("g", true, [&](JsonLoader& loader) {
            if (c.sceneSetsConfig) loader.config.adsIntervalSeconds = "45";
        });
        rig.w.Run(0.2);
        EXPECT_EQ(rig.loader->IsDorvelDataActive(), c.expected) << c.name;
    }
}

} // namespace
