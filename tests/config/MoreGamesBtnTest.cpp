#include "config/MoreGamesBtn.h"

#include "config/ConfigRig.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::IsEmpty;

const std::string kRecord = "https://config.test/gamesData.json";
const std::string kPicture = "https://img.test/more.png";
const std::string kLink = "https://store.test/more-games";

// The more-games button "MoreGames" (an image with a scene sprite, a scene binding that
// counts), an object "Other" that records may name, and the component on "MoreGamesHost".
struct ButtonRig {
    TestWorld w;
    MoreGamesBtn* component = nullptr;
    Button* button = nullptr;
    SceneObject* other = nullptr;
    int boundClicks = 0;
    SpritePtr sceneSprite = SceneSprite();

    void Launch(bool buttonActive = true, bool setButton = true) {
        w->RegisterScene(0, [=, this](World& world) {
            button = &MakeButton(world, "MoreGames", sceneSprite);
            button->onClick.Bind([this] { ++boundClicks; });
            button->Owner().SetActive(buttonActive);
            other = &world.CreateObject("Other");
            component = &world.CreateObject("MoreGamesHost").AddComponent<MoreGamesBtn>();
            component->jsonUrl = kRecord;
            if (setButton) component->MoreGameBtn = button;
        });
        w->LoadSceneNow(0);
    }
    [[nodiscard]] SpritePtr Sprite() const { return button->GetComponent<Image>()->sprite; }
    // The button's scene state, untouched.
    void ExpectAsTheSceneMadeIt(bool active, const std::string& label) const {
        EXPECT_EQ(button->Owner().ActiveSelf(), active) << label;
        EXPECT_EQ(button->onClick.AddedCount(), 0u) << label;
        EXPECT_EQ(Sprite(), sceneSprite) << label;
    }
};

TEST(MoreGamesBtnTest, RecordSetsActiveStateAndLinkOnArrivalThenThePicture) {
    struct Case {
        const char* name;
        std::string record;
        bool active;
        std::string opens;
    };
    const std::string rest = R"("objectName":"Other","imageUrl":")" + kPicture + R"(")";
    const std::vector<Case> cases = {
        {"active", R"({"active":true,)" + rest + R"(,"linkUrl":")" + kLink + R"("})", true, kLink},
        {"inactive", R"({"active":false,)" + rest + R"(,"linkUrl":")" + kLink + R"("})", false, kLink},
        {"no active key", "{" + rest + R"(,"linkUrl":")" + kLink + R"("})", false, kLink},
        {"no link: the opener gets it as it stands", R"({"active":true,)" + rest + "}", true, ""},
    };
    for (const Case& c : cases) {
        ButtonRig rig;
        rig.w.http.autoComplete = false;
        rig.w.http.AnswerText(kRecord, c.record);
        const TexturePtr picture = TestTexture(12, 6);
        rig.w.http.AnswerImage(kPicture, picture);
        rig.Launch(/*buttonActive=*/!c.active);
        rig.w.Frame();
        rig.w.http.Complete(kRecord);
        rig.w.Frame();

        EXPECT_EQ(rig.button->Owner().ActiveSelf(), c.active) << c.name;
        EXPECT_EQ(rig.button->onClick.AddedCount(), 1u) << c.name;
        ASSERT_EQ(rig.w.http.Requests().size(), 2u) << c.name << ": the picture is fetched whatever `active` holds";
        EXPECT_EQ(rig.w.http.Requests()[1].url, kPicture);
        EXPECT_EQ(rig.w.http.Requests()[1].kind, HttpBodyKind::Image);
        EXPECT_EQ(rig.w.http.Requests()[1].timeoutSeconds, 0);
        EXPECT_EQ(rig.Sprite(), rig.sceneSprite) << c.name << ": the picture comes later";

        rig.w.http.Complete(kPicture);
        rig.w.Frame();
        ExpectWholeSprite(rig.Sprite(), picture, Vector2{0.5f, 0.5f});
        rig.button->onClick.Invoke(); // a hidden button can't be clicked; its listeners are what count
        EXPECT_EQ(rig.boundClicks, 1) << c.name << ": the scene binding stays";
        EXPECT_THAT(rig.w.urls.opened, ElementsAre(c.opens)) << c.name;
        EXPECT_TRUE(rig.other->ActiveSelf()) << c.name << ": objectName has no effect";
        EXPECT_THAT(rig.w.log.lines, IsEmpty()) << c.name;
        EXPECT_EQ(rig.w->Routines().LiveCount(), 0u) << c.name;
    }
}

TEST(MoreGamesBtnTest, FailuresAreSilentAndKeepWhatWasApplied) {
    const std::string record = R"({"active":true,"imageUrl":")" + kPicture + R"(","linkUrl":")" + kLink + R"("})";
    struct Case {
        const char* name;
        HttpResult recordAnswer;
        bool pictureFails;
        bool applied; // active state and link from the record
    };
    HttpResult refused;
    refused.error = "Could not resolve host: config.test";
    HttpResult serverError;
    serverError.status = 500;
    serverError.error = "HTTP 500";
    serverError.text = record;
    HttpResult good;
    good.success = true;
    good.status = 200;
    good.text = record;
    const std::vector<Case> cases = {
        {"record request fails", refused, false, false},
        {"record answered with an error status", serverError, false, false},
        {"picture fails", good, true, true},
    };
    for (const Case& c : cases) {
        ButtonRig rig;
        rig.w.http.Answer(kRecord, c.recordAnswer);
        if (c.pictureFails) {
            rig.w.http.AnswerError(kPicture, "Couldn't connect to server");
        } else {
            rig.w.http.AnswerImage(kPicture, TestTexture(2, 2));
        }
        rig.Launch(/*buttonActive=*/false);
        rig.w.Run(0.5);
        if (c.applied) {
            EXPECT_TRUE(rig.button->Owner().ActiveSelf()) << c.name;
            EXPECT_EQ(rig.button->onClick.AddedCount(), 1u) << c.name;
            EXPECT_EQ(rig.Sprite(), rig.sceneSprite) << c.name;
        } else {
            rig.ExpectAsTheSceneMadeIt(false, c.name);
            EXPECT_EQ(rig.w.http.Requests().size(), 1u) << c.name;
        }
        EXPECT_THAT(rig.w.log.lines, IsEmpty()) << c.name;
    }
}

TEST(MoreGamesBtnTest, UnreadableRecordKeepsTheSceneStateAndReportsTheReadersText) {
    for (const std::string body : {"", "not json", "[]", R"({"active":"yes"})"}) {
        ButtonRig rig;
        rig.w.http.AnswerText(kRecord, body);
        rig.Launch();
        rig.w.Run(0.5);
        rig.ExpectAsTheSceneMadeIt(true, body);
        EXPECT_EQ(rig.w.http.Requests().size(), 1u) << body;
        const auto errors = rig.w.log.Texts(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u) << body;
        EXPECT_THAT(errors[0], EndsWith(" [MoreGamesBtn on 'MoreGamesHost', LoadJson]"));
    }
}

TEST(MoreGamesBtnTest, MissingButtonLeavesEverythingAlone) {
    for (bool destroyed : {false, true}) {
        ButtonRig rig;
        rig.w.http.AnswerText(kRecord, R"({"active":false,"imageUrl":")" + kPicture + R"("})");
        rig.w.http.AnswerImage(kPicture, TestTexture(2, 2));
        rig.Launch(/*buttonActive=*/true, /*setButton=*/false);
        SceneObject* object = &rig.button->Owner();
        if (destroyed) {
            rig.component->MoreGameBtn = rig.button;
            rig.w->Destroy(*rig.button);
        }
        rig.w.Run(0.5);
        ASSERT_EQ(rig.w.http.Requests().size(), 1u) << "fetched and read; no picture";
        EXPECT_TRUE(object->ActiveSelf()) << (destroyed ? "destroyed" : "unset");
        EXPECT_THAT(rig.w.log.lines, IsEmpty());
    }
}

} // namespace
