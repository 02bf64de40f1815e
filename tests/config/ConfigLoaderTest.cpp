/*
 * Checks how the loader turns one JSON document into changes to a running scene: toggle entries
 * switch objects and replace their pictures, button entries give link buttons a new target and
 * picture. A test scripts the HTTP answers, lets SceneRig build the scene, runs frames, and then
 * reads the objects, the requests sent and the log. The rig's pointers to the loader and the
 * buttons are filled only by Launch, so nothing may use them earlier.
 */
#include "config/ConfigLoader.h"

#include "config/ConfigRig.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Serves both as the loader's address and as the key of the scripted answer, which have to match
// for the document to arrive.
const std::string kDoc = "https://config.test/fullconfig.json";

// The text is joined without JSON escaping, so names and image addresses must not contain quotes
// or backslashes.
std::string Toggle(const std::string& name, bool active, const std::string& image) {
    return R"({"objectName":")" + name + R"(","imageUrl":")" + image + R"(","active":)" +
           (active ? "true" : "false") + "}";
}
// Every address carries the index, so a test can tell which entry reached which button: entry 2
// has link2.png and opens games.test/2. The button name matches no object in the scene, because
// wiring goes by position.
std::string LinkEntry(int i) {
    const std::string n = std::to_string(i);
    return R"({"buttonName":"ignored)" + n + R"(","imageUrl":"https://img.test/link)" + n +
           R"(.png","linkUrl":"https://games.test/)" + n + R"("})";
}
// A comma goes before each entry but the first. A count of 0 gives an empty string, which Document
// turns into an empty array.
std::string Links(int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += (i ? "," : "") + LinkEntry(i);
    return out;
}
// Takes the contents of the lists without their brackets. Both keys are always written, so cases
// with an absent list spell out their own JSON.
std::string Document(const std::string& toggles, const std::string& buttons) {
    return R"({"toggles":[)" + toggles + R"(],"buttons":[)" + buttons + "]}";
}

// A scene with objects to switch, link buttons and the loader on "Config".
//   Alpha, Beta, Gamma   active, each with a button and an image
//   Hidden               inactive, with a button and an image
//   Plain                active, no button; NoImage: a button without an image
//   L0..Ln               link buttons: a scene binding that counts, a code listener opening "old://Li"
struct SceneRig {
    TestWorld w;
    ConfigLoader* loader = nullptr;
    // Holds only the four named buttons. Looking up another name with [] inserts a null pointer
    // instead of failing.
    std::map<std::string, Button*> objects;
    std::vector<Button*> links;
    std::vector<int> boundClicks;
    // All buttons share this one sprite, so comparing pointers is enough to show that a picture
    // was not replaced.
    SpritePtr sceneSprite = SceneSprite();

    void Launch(int linkButtons) {
        // Sized before the scene is built, because the bound handlers index into it.
        boundClicks.assign(linkButtons, 0);
        // The builder and the handlers capture this, so a rig must not be copied or moved after
        // Launch.
        w->RegisterScene(0, [=, this](World& world) {
            for (const char* name : {"Alpha", "Beta", "Gamma", "Hidden"}) objects[name] = &MakeButton(world, name, sceneSprite);
            objects["Hidden"]->Owner().SetActive(false);
            world.CreateObject("Plain");
            world.CreateObject("NoImage").AddComponent<Button>();
            loader = &world.CreateObject("Config").AddComponent<ConfigLoader>();
            loader->jsonUrl = kDoc;
            for (int i = 0; i < linkButtons; ++i) {
                Button& b = MakeButton(world, "L" + std::to_string(i), sceneSprite);
                // The two kinds of handler leave separate traces, a counter here and an opened
                // link below. A test can thus see that wiring replaces the added listener and
                // keeps the binding.
                b.onClick.Bind([this, i] { ++boundClicks[i]; });
                // Capturing the reference by value would copy the World, so the listener takes a
                // pointer.
                World* links = &world;
                // The recording opener keeps the link whether it opens or not.
                b.onClick.AddListener([links, i] { (void)links->Urls().Open("old://L" + std::to_string(i)); });
                // The local pointer of the same name hides the member, hence the explicit this.
                this->links.push_back(&b);
                loader->uiButtons.push_back(b);
            }
        });
        // The scene exists once this returns, so a test can still change the loader's button list
        // before the first frame.
        w->LoadSceneNow(0);
    }
    // Leaves out the request for the document and keeps the order in which the pictures were asked
    // for.
    [[nodiscard]] std::vector<std::string> ImageRequests() const {
        std::vector<std::string> out;
        for (const auto& r : w.http.Requests()) {
            if (r.kind == HttpBodyKind::Image) out.push_back(r.url);
        }
        return out;
    }
    // Only for buttons that have an image, since the component is used without a null check.
    [[nodiscard]] SpritePtr SpriteOf(const Button* b) const { return b->GetComponent<Image>()->sprite; }
    // Clicks link button i and returns what it opened.
    std::vector<std::string> ClickLink(int i) {
        // Forgets links opened by earlier clicks, so the result belongs to this click alone.
        w.urls.opened.clear();
        EXPECT_TRUE(links[i]->Click());
        return w.urls.opened;
    }
};

TEST(ConfigLoaderTest, TogglesApplyInArrayOrderAmongActiveObjects) {
    SceneRig rig;
    // The sizes all differ, so a picture that lands on the wrong object also fails the check of
    // its rectangle.
    const TexturePtr a = TestTexture(10, 20), b = TestTexture(3, 3), g = TestTexture(5, 7);
    rig.w.http.AnswerImage("https://img.test/a.png", a);
    rig.w.http.AnswerImage("https://img.test/b.png", b);
    rig.w.http.AnswerImage("https://img.test/g1.png", g);
    // Lookup finds active objects only. Gamma's first entry switches it off, so its second entry
    // misses it, just as Hidden is missed from the start. Entries that find nothing request no
    // picture, which is why m.png, h.png and g2.png have no scripted answer.
    rig.w.http.AnswerText(kDoc, Document(Toggle("Alpha", false, "https://img.test/a.png") + "," +
                                             Toggle("Missing", true, "https://img.test/m.png") + "," +
                                             Toggle("Hidden", true, "https://img.test/h.png") + "," +
                                             Toggle("Beta", true, "https://img.test/b.png") + "," +
                                             Toggle("Gamma", false, "https://img.test/g1.png") + "," +
                                             Toggle("Gamma", true, "https://img.test/g2.png"),
                                         ""));
    rig.Launch(1);
    rig.w.Run(0.2);

    EXPECT_FALSE(rig.objects["Alpha"]->Owner().ActiveSelf());
    EXPECT_TRUE(rig.objects["Beta"]->Owner().ActiveSelf());
    EXPECT_FALSE(rig.objects["Hidden"]->Owner().ActiveSelf()) << "an inactive object is not found";
    EXPECT_FALSE(rig.objects["Gamma"]->Owner().ActiveSelf()) << "the second entry no longer finds it";
    EXPECT_THAT(rig.w.log.Texts(LogLevel::Warning),
                ElementsAre("Object 'Missing' not found.", "Object 'Hidden' not found.", "Object 'Gamma' not found."));
    EXPECT_THAT(rig.ImageRequests(),
                ElementsAre("https://img.test/a.png", "https://img.test/b.png", "https://img.test/g1.png"));
    // Alpha and Gamma are already switched off when their pictures arrive and still receive them.
    ExpectWholeSprite(rig.SpriteOf(rig.objects["Alpha"]), a, Vector2{0.5f, 0.5f});
    ExpectWholeSprite(rig.SpriteOf(rig.objects["Beta"]), b, Vector2{0.5f, 0.5f});
    ExpectWholeSprite(rig.SpriteOf(rig.objects["Gamma"]), g, Vector2{0.5f, 0.5f});
    EXPECT_EQ(rig.SpriteOf(rig.objects["Hidden"]), rig.sceneSprite);
    EXPECT_THAT(rig.ClickLink(0), ElementsAre("old://L0")) << "no buttons entries: nothing wired";
    ASSERT_FALSE(rig.w.http.Requests().empty());
    EXPECT_EQ(rig.w.http.Requests()[0].url, kDoc);
    EXPECT_EQ(rig.w.http.Requests()[0].timeoutSeconds, 0);
}

TEST(ConfigLoaderTest, ButtonsAreWiredByPositionUpToTheShorterList) {
    struct Case {
        int entries;
        int buttons;
    };
    // With 3 entries and 5 buttons the last two buttons stay as they were; with 5 entries and 3
    // buttons the last two entries are dropped; with no entries nothing is wired.
    for (Case c : {Case{3, 5}, Case{5, 3}, Case{0, 2}}) {
        SceneRig rig;
        std::vector<TexturePtr> pictures;
        for (int i = 0; i < c.entries; ++i) {
            // The width grows with the index, so entry 0 is 2 wide and entry 2 is 4 wide.
            pictures.push_back(TestTexture(2 + i, 2));
            rig.w.http.AnswerImage("https://img.test/link" + std::to_string(i) + ".png", pictures.back());
        }
        rig.w.http.AnswerText(kDoc, Document("", Links(c.entries)));
        rig.Launch(c.buttons);
        rig.w.Run(0.2);
        const int wired = std::min(c.entries, c.buttons);
        const std::string label = std::to_string(c.entries) + " entries, " + std::to_string(c.buttons) + " buttons";
        // Surplus entries must not even request their pictures.
        EXPECT_EQ(rig.ImageRequests().size(), static_cast<std::size_t>(wired)) << label;
        for (int i = 0; i < c.buttons; ++i) {
            const bool isWired = i < wired;
            EXPECT_THAT(rig.ClickLink(i),
                        ElementsAre(isWired ? "https://games.test/" + std::to_string(i) : "old://L" + std::to_string(i)))
                << label << ", button " << i << ": the code listener is replaced, or kept";
            EXPECT_EQ(rig.boundClicks[i], 1) << label << ", button " << i << ": the scene binding still runs";
            if (isWired) {
                ExpectWholeSprite(rig.SpriteOf(rig.links[i]), pictures[i], Vector2{0.5f, 0.5f});
            } else {
                EXPECT_EQ(rig.SpriteOf(rig.links[i]), rig.sceneSprite) << label << ", button " << i;
            }
        }
        // Lists of different lengths are accepted without a line in the log.
        EXPECT_THAT(rig.w.log.lines, IsEmpty()) << label;
    }
}

TEST(ConfigLoaderTest, AppliesInTheFrameTheDocumentArrivesAndTheLaterPictureWins) {
    SceneRig rig;
    // Answers now wait for Complete, which lets the test choose the order of arrival.
    rig.w.http.autoComplete = false;
    const TexturePtr first = TestTexture(4, 4), second = TestTexture(6, 6);
    rig.w.http.AnswerImage("https://img.test/first.png", first);
    rig.w.http.AnswerImage("https://img.test/link0.png", second);
    rig.w.http.AnswerText(kDoc, Document(Toggle("Alpha", false, "https://img.test/first.png"), Links(1)));
    rig.Launch(1);
    Button* alpha = rig.objects["Alpha"];
    // Takes the place of L0 in the list, so the toggle entry and the button entry both write to
    // Alpha's image.
    rig.loader->uiButtons[0] = alpha; // a link button that is also a looked-up object
    // Lets the loader send its request, so that there is one to complete.
    rig.w.Frame();
    rig.w.http.Complete(kDoc);
    rig.w.Frame();

    EXPECT_FALSE(alpha->Owner().ActiveSelf());
    // MakeButton adds no listener, so this one comes from the wiring. It reaches Alpha although
    // the toggle has just switched it off, because link buttons come from the list and not from a
    // lookup.
    EXPECT_EQ(alpha->onClick.AddedCount(), 1u);
    EXPECT_THAT(rig.ImageRequests(), ElementsAre("https://img.test/first.png", "https://img.test/link0.png"))
        << "toggles first, then buttons, both in flight together";
    EXPECT_EQ(rig.SpriteOf(alpha), rig.sceneSprite);

    // The pictures complete in the reverse of the order they were requested in. The toggle's
    // picture arrives last and stays, so arrival decides and not the position in the document.
    rig.w.http.Complete("https://img.test/link0.png");
    rig.w.Frame();
    ExpectWholeSprite(rig.SpriteOf(alpha), second, Vector2{0.5f, 0.5f});
    rig.w.http.Complete("https://img.test/first.png");
    rig.w.Frame();
    ExpectWholeSprite(rig.SpriteOf(alpha), first, Vector2{0.5f, 0.5f});
    // No routine may be left waiting once both pictures are in.
    EXPECT_EQ(rig.w->Routines().LiveCount(), 0u);
}

TEST(ConfigLoaderTest, UnreadDocumentChangesNothing) {
    const std::string readerSuffix = " [ConfigLoader on 'Config', LoadAndApplyConfig]";
    struct Case {
        const char* name;
        std::string body;  // used when error is ""
        std::string error; // the request's error text
    };
    // A list that is null is an error, unlike a list that is absent, which AbsentListIsAnEmptyOne
    // covers. The array row wraps a document that would be valid by itself.
    const std::vector<Case> cases = {
        {"request failed", "", "Couldn't connect to server"},
        {"empty body", "", ""},
        {"array", "[" + Document(Toggle("Alpha", false, "x"), "") + "]", ""},
        {"toggles not an array", R"({"toggles":5})", ""},
        {"null toggles", R"({"toggles":null,"buttons":[]})", ""},
        {"good toggles, bad button", R"({"toggles":[)" + Toggle("Alpha", false, "x") + R"(],"buttons":[{"linkUrl":7}]})",
         ""},
    };
    for (const Case& c : cases) {
        SceneRig rig;
        // An empty error text means that the request succeeds with the body as given. That is all
        // that separates the empty body from the failed request.
        if (c.error.empty()) {
            rig.w.http.AnswerText(kDoc, c.body);
        } else {
            rig.w.http.AnswerError(kDoc, c.error);
        }
        rig.Launch(1);
        rig.w.Run(0.5);
        // The exact line is known only for a failed request. For an unreadable body the empty
        // string asks for a check of the ending alone.
        ExpectOneDocumentError(rig.w.log, c.error.empty() ? "" : "Failed to load config JSON: " + c.error,
                               readerSuffix, c.name);
        // In the last row Alpha's own entry is valid, yet it stays on: the whole document has to
        // be read before any of it is applied.
        EXPECT_TRUE(rig.objects["Alpha"]->Owner().ActiveSelf()) << c.name;
        EXPECT_THAT(rig.ClickLink(0), ElementsAre("old://L0")) << c.name;
        EXPECT_EQ(rig.w.http.Requests().size(), 1u) << c.name << ": no image, no retry";
    }
}

TEST(ConfigLoaderTest, AbsentListIsAnEmptyOne) {
    struct Case {
        const char* name;
        std::string body;
        bool alphaActive;
        std::string link0Opens;
    };
    const std::vector<Case> cases = {
        {"no toggles", R"({"buttons":[)" + LinkEntry(0) + "]}", true, "https://games.test/0"},
        {"no buttons", R"({"toggles":[)" + Toggle("Alpha", false, "https://img.test/a.png") + "]}", false, "old://L0"},
        {"empty toggles", Document("", LinkEntry(0)), true, "https://games.test/0"},
    };
    for (const Case& c : cases) {
        SceneRig rig;
        // Answers every address without an answer of its own with a picture, so the rows need not
        // script each image. The document gets its own answer below.
        rig.w.http.AnswerOthers([] {
            HttpResult r;
            r.success = true;
            r.status = 200;
            r.texture = TestTexture(2, 2);
            return r;
        }());
        rig.w.http.AnswerText(kDoc, c.body);
        rig.Launch(1);
        rig.w.Run(0.2);
        EXPECT_EQ(rig.objects["Alpha"]->Owner().ActiveSelf(), c.alphaActive) << c.name;
        EXPECT_THAT(rig.ClickLink(0), ElementsAre(c.link0Opens)) << c.name;
        EXPECT_THAT(rig.w.log.lines, IsEmpty()) << c.name;
    }
}

TEST(ConfigLoaderTest, FailedPictureKeepsItsSpriteWhileTheRestApplies) {
    SceneRig rig;
    const TexturePtr ok = TestTexture(3, 5);
    // A lost connection and an HTTP status are both reported in the same form, with the request's
    // error text at the end.
    rig.w.http.AnswerError("https://img.test/dead.png", "Couldn't connect to server");
    rig.w.http.AnswerImage("https://img.test/ok.png", ok);
    rig.w.http.AnswerError("https://img.test/link0.png", "HTTP 404", 404);
    rig.w.http.AnswerText(kDoc, Document(Toggle("Alpha", false, "https://img.test/dead.png") + "," +
                                             Toggle("Beta", false, "https://img.test/ok.png"),
                                         Links(1)));
    rig.Launch(1);
    rig.w.Run(0.2);
    EXPECT_THAT(rig.w.log.Texts(LogLevel::Warning),
                ElementsAre("Failed to load image: Couldn't connect to server", "Failed to load image: HTTP 404"));
    // The switch does not depend on the picture, so it holds although the download failed.
    EXPECT_FALSE(rig.objects["Alpha"]->Owner().ActiveSelf());
    EXPECT_EQ(rig.SpriteOf(rig.objects["Alpha"]), rig.sceneSprite);
    ExpectWholeSprite(rig.SpriteOf(rig.objects["Beta"]), ok, Vector2{0.5f, 0.5f});
    EXPECT_EQ(rig.SpriteOf(rig.links[0]), rig.sceneSprite);
    // The link target is replaced even though this button's picture never came.
    EXPECT_THAT(rig.ClickLink(0), ElementsAre("https://games.test/0"));
}

TEST(ConfigLoaderTest, MissingButtonOrImageIsReportedAfterTheSwitch) {
    SceneRig rig;
    const TexturePtr a = TestTexture(2, 2);
    rig.w.http.AnswerOthers([&] {
        HttpResult r;
        r.success = true;
        r.status = 200;
        r.texture = a;
        return r;
    }());
    rig.w.http.AnswerText(kDoc, Document(Toggle("Plain", false, "https://img.test/p.png") + "," +
                                             Toggle("NoImage", false, "https://img.test/n.png") + "," +
                                             Toggle("Alpha", true, "https://img.test/a.png"),
                                         Links(3)));
    rig.Launch(3);
    // The gap sits between two set buttons, so the test shows what happens on either side of it.
    rig.loader->uiButtons[1] = nullptr; // scene data left an entry unset
    rig.w.Run(0.2);

    // The lookup skips inactive objects, so null means that the object was switched off.
    EXPECT_EQ(rig.w->Find("Plain"), nullptr) << "switched off although it has no button";
    EXPECT_EQ(rig.w->Find("NoImage"), nullptr);
    // Alpha follows two toggles whose pictures could not be placed, so such an error does not stop
    // the entries after it.
    ExpectWholeSprite(rig.SpriteOf(rig.objects["Alpha"]), a, Vector2{0.5f, 0.5f});
    const auto errors = rig.w.log.Texts(LogLevel::Error);
    // One error each comes from Plain's picture, NoImage's picture and the unset list entry.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(rig.w.log.Count(LogLevel::Error, "the Button is not set"), 2) << "the unset entry, and Plain's picture";
    EXPECT_EQ(rig.w.log.Count(LogLevel::Error, "the Image is not set"), 1);
    // Button 0 was wired before the gap was reached. Button 2 has an entry in the document but
    // keeps its old listener.
    EXPECT_THAT(rig.ClickLink(0), ElementsAre("https://games.test/0"));
    EXPECT_THAT(rig.ClickLink(2), ElementsAre("old://L2")) << "wiring stopped at the unset entry";
}

} // namespace
