#include "config/Catalogue.h"
#include "config/DorvelLogo.h"
#include "config/JsonLoader.h"

#include "config/ConfigRig.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kDoc = "https://catalogue.test/jsongenerate/api.php?game_id=g";
const std::string kNewer = "https://catalogue.test/jsongenerate/api.php?game_id=newer";

std::string Mode(bool visible) {
    return std::string(R"({"isActive":false,"isDorvelModeVisible":)") + (visible ? "true" : "false") + "}";
}

class DorvelLogoTest : public ::testing::Test {
protected:
    DorvelLogoTest() : savedOrigin_(CatalogueOrigin()) { SetCatalogueOrigin("https://catalogue.test"); }
    ~DorvelLogoTest() override { SetCatalogueOrigin(savedOrigin_); }

    TestWorld w;
    SceneObject* logo = nullptr;

    // A loader for `id` with its (unread) promotional button.
    static JsonLoader& AddLoader(World& world, const std::string& objectName, std::string id) {
        auto& loader = world.CreateObject(objectName).AddComponent<JsonLoader>();
        loader.jsonUrlID = std::move(id);
        loader.adButton = MakeButton(world, objectName + "Ad");
        loader.adImage = loader.adButton->GetComponent<Image>();
        return loader;
    }
    // Scene 0: a logo object (scene-set active or not), and a loader when asked.
    void Launch(bool withLoader, bool logoActive = true) {
        w->RegisterScene(0, [=, this](World& world) {
            if (withLoader) AddLoader(world, "Loader", "g");
            logo = &world.CreateObject("Logo");
            logo->AddComponent<DorvelLogo>();
            logo->SetActive(logoActive);
        });
        w->LoadSceneNow(0);
    }
    // The live routines other than the loaders' (which have ended once loaded).
    [[nodiscard]] std::size_t Routines() { return w->Routines().LiveCount(); }

private:
    std::string savedOrigin_;
};

TEST_F(DorvelLogoTest, LoadedConfigIsAppliedWithinTheEnable) {
    for (bool visible : {true, false}) {
        TestWorld fresh;
        fresh.http.AnswerText(kDoc, Mode(visible));
        fresh->RegisterScene(0, [](World& world) { AddLoader(world, "Loader", "g"); });
        fresh->LoadSceneNow(0);
        fresh.Run(0.1);
        ASSERT_TRUE(JsonLoader::Instance->IsConfigLoaded());

        // Inactive in the scene data: it never runs, whatever the flag.
        SceneObject& hidden = fresh->CreateObject("Logo");
        hidden.SetActive(false);
        hidden.AddComponent<DorvelLogo>();
        fresh.Run(0.1);
        EXPECT_FALSE(hidden.ActiveSelf());
        hidden.SetActive(true);
        EXPECT_EQ(hidden.ActiveSelf(), visible) << "applied inside SetActive, no frame needed";

        SceneObject& made = fresh->CreateObject("Logo2");
        made.AddComponent<DorvelLogo>();
        EXPECT_EQ(made.ActiveSelf(), visible) << "applied inside AddComponent's enable";
        fresh.Frame();
        EXPECT_EQ(fresh->Routines().LiveCount(), 0u);
    }
}

TEST_F(DorvelLogoTest, KeepsItsSceneStateUntilTheLoadThenApplies) {
    w.http.autoComplete = false;
    w.http.AnswerText(kDoc, Mode(false));
    Launch(/*withLoader=*/true);
    w.Run(1.0);
    EXPECT_TRUE(logo->ActiveSelf());
    EXPECT_EQ(Routines(), 2u) << "the loader's fetch and the logo's wait";
    w.http.Complete(kDoc);
    w.Frame(); // the loader applies the document after the logo's test of this frame
    EXPECT_TRUE(logo->ActiveSelf());
    w.Frame();
    EXPECT_FALSE(logo->ActiveSelf()) << "applied at the next test";
    EXPECT_EQ(Routines(), 0u);
    EXPECT_TRUE(w.log.Texts(LogLevel::Warning).empty());
    EXPECT_TRUE(w.log.Texts(LogLevel::Error).empty());
}

TEST_F(DorvelLogoTest, WaitsForALoaderCreatedLater) {
    w.http.AnswerText(kDoc, Mode(false));
    Launch(/*withLoader=*/false);
    w.Run(1.0);
    EXPECT_TRUE(logo->ActiveSelf());
    EXPECT_TRUE(w.log.lines.empty()) << "polling logs nothing";
    AddLoader(*w, "Loader", "g");
    w.Run(0.1);
    EXPECT_FALSE(logo->ActiveSelf());
}

TEST_F(DorvelLogoTest, FollowsANewerLoaderThatRegistersWhileItPolls) {
    w.http.autoComplete = false;
    w.http.AnswerText(kDoc, Mode(true));
    w.http.AnswerText(kNewer, Mode(false));
    Launch(/*withLoader=*/true);
    w.Frame();
    const Ref<JsonLoader> older = JsonLoader::Instance;
    AddLoader(*w, "Newer", "newer");
    EXPECT_FALSE(older);
    EXPECT_TRUE(w.http.Requests()[0].aborted) << "the older document never arrives";
    w.Run(0.5);
    EXPECT_TRUE(logo->ActiveSelf());
    w.http.CompleteAll();
    w.Run(0.1);
    EXPECT_FALSE(logo->ActiveSelf()) << "the same wait applied the newer loader's flag";
    EXPECT_TRUE(w.log.Texts(LogLevel::Error).empty());
}

TEST_F(DorvelLogoTest, FollowsALoaderThatRegistersAfterTheFirstWasDestroyed) {
    w.http.autoComplete = false;
    w.http.AnswerText(kDoc, Mode(true));
    w.http.AnswerText(kNewer, Mode(false));
    Launch(/*withLoader=*/true);
    w.Frame();
    w->Destroy(*w->Find("Loader"));
    w.Run(0.5);
    EXPECT_TRUE(logo->ActiveSelf());
    EXPECT_EQ(Routines(), 1u) << "the wait goes on with no live loader";
    EXPECT_TRUE(w.log.Texts(LogLevel::Error).empty()) << "silently";

    AddLoader(*w, "Later", "newer");
    w.Frame(); // its fetch starts at its first frame
    w.http.CompleteAll();
    w.Run(0.1);
    EXPECT_FALSE(logo->ActiveSelf()) << "the later loader's flag";
    EXPECT_EQ(Routines(), 0u);
}

TEST_F(DorvelLogoTest, EachEnableStartsAWaitAndDeactivationEndsThem) {
    w.http.autoComplete = false;
    w.http.AnswerText(kDoc, Mode(true));
    Launch(/*withLoader=*/true);
    w.Frame();
    auto* component = logo->GetComponent<DorvelLogo>();
    component->SetEnabled(false);
    component->SetEnabled(true);
    EXPECT_EQ(Routines(), 3u) << "the fetch and two waits";
    logo->SetActive(false);
    EXPECT_EQ(Routines(), 1u) << "deactivation ends both waits";
    logo->SetActive(true);
    EXPECT_EQ(Routines(), 2u);
    component->SetEnabled(false);
    component->SetEnabled(true);
    w.http.Complete(kDoc);
    w.Frame();
    EXPECT_TRUE(logo->ActiveSelf());
    EXPECT_EQ(Routines(), 0u) << "both waits applied the flag and ended";
}

} // namespace
