/*
 * Checks how a component's fields and commands are listed, set from text and run by name, and
 * which hooks run when a scene is opened for editing. Tunable describes itself in OnInspect, and
 * the static Inspector functions work from that description, both to read values and to write
 * them. A successful write calls the component's field-changed hook, while a refused one gives an
 * error text and leaves the field alone. The edit-mode test uses a shared journal to tell a marked
 * component from an unmarked one.
 */
#include "platform/scene/Inspector.h"

#include "ScriptedProbe.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A component as an editor sees it: two headings, a hidden field and a command.
class Tunable : public Component {
public:
    // Marks the class for edit mode: its creation, enable and first-frame hooks then run there.
    // Classes without the mark get no hooks in that mode.
    static constexpr bool kRunsInEditMode = true;

    Ref<SceneObject> target;
    int count = 3;
    float speed = 1.5f;
    bool on = false;
    std::string label = "hi";
    Color tint = Color::White();
    Vector3 axis{0, 0, 1};
    int hiddenState = 7; // not listed
    // Counts calls of the field-changed hook, so a test can see that a refused write does not
    // trigger it.
    int changes = 0;
    int applied = 0;
    // Stays null except in the edit-mode test, so Note has to check it before writing.
    std::vector<std::string>* journal = nullptr;

protected:
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    void OnUpdate() override { Note("update"); }
    // The calls describe the component in display order: each field belongs to the last heading
    // before it. A member not mentioned here can be neither listed nor set, as hiddenState shows.
    void OnInspect(Inspection& i) override {
        i.Heading("References");
        i.Field("target", target);
        i.Heading("Tuning");
        i.Field("count", count);
        i.Field("speed", speed);
        i.Field("on", on);
        i.Field("label", label);
        i.Field("tint", tint);
        i.Field("axis", axis);
        // The action captures this, so it can be run only while the component exists.
        i.Command("Apply Now", [this] { ++applied; });
    }
    void OnFieldChanged() override { ++changes; }

private:
    void Note(const char* hook) {
        if (journal) journal->push_back(std::string("tunable:") + hook);
    }
};

class InspectorTest : public ::testing::Test {
protected:
    TestWorld w;
};

TEST_F(InspectorTest, ListsTheShownFieldsUnderTheirHeadingsAndLeavesHiddenOnesOut) {
    SceneObject& o = w->CreateObject("Thing");
    auto& t = o.AddComponent<Tunable>();
    // A reference is shown by the name of the object it points to, hence "Thing" in the first row.
    t.target = o;
    std::vector<std::string> lines;
    for (const InspectorRow& row : Inspector::List(t)) lines.push_back(row.heading + "/" + row.name + "=" + row.value);
    EXPECT_THAT(lines, ElementsAre("References/target=Thing", "Tuning/count=3", "Tuning/speed=1.5", "Tuning/on=False",
                                   "Tuning/label=hi", "Tuning/tint=(1, 1, 1, 1)", "Tuning/axis=(0, 0, 1)"));
    EXPECT_THAT(Inspector::Commands(t), ElementsAre("Apply Now"));
    EXPECT_THAT(Inspector::Describe(t), HasSubstr("[Tuning]\n  count: 3"));
}

TEST_F(InspectorTest, SetsAFieldFromTextThenCallsTheFieldChangedHookAndRefusesWhatDoesNotFit) {
    auto& t = w->CreateObject("Thing").AddComponent<Tunable>();
    struct Case {
        const char* field;
        const char* text;
        bool ok;
    };
    // The accepted rows come first. Vectors may be written with or without brackets, and empty
    // text is a valid string. A fraction does not fit an integer, "nan" is no valid speed, and a
    // reference cannot be set from a name.
    for (Case c : {Case{"count", "12", true}, Case{"speed", "0.25", true}, Case{"on", "True", true},
                   Case{"tint", "(0.5, 0.25, 0, 1)", true}, Case{"axis", "1 2 3", true}, Case{"label", "", true},
                   Case{"count", "12.5", false}, Case{"count", "many", false}, Case{"speed", "nan", false},
                   Case{"on", "yes", false}, Case{"tint", "1, 2", false}, Case{"target", "Thing", false},
                   Case{"hiddenState", "1", false}, Case{"nosuch", "1", false}}) {
        // Copies the values before the write, to show that a refused text leaves no partial
        // change, for example after reading two of a colour's four numbers.
        struct Values {
            int count;
            float speed;
            bool on;
            Color tint;
        } const before{t.count, t.speed, t.on, t.tint};
        const int changesBefore = t.changes;
        std::string error;
        EXPECT_EQ(Inspector::SetField(t, c.field, c.text, error), c.ok) << c.field << " = " << c.text;
        EXPECT_EQ(t.changes, changesBefore + (c.ok ? 1 : 0));
        EXPECT_EQ(error.empty(), c.ok) << error;
        if (!c.ok) {
            EXPECT_EQ(t.count, before.count);
            EXPECT_EQ(t.speed, before.speed);
            EXPECT_EQ(t.on, before.on);
            EXPECT_EQ(t.tint, before.tint);
        }
    }
    // The values of the accepted rows have to survive the refused rows that ran after them.
    EXPECT_EQ(t.count, 12);
    EXPECT_EQ(t.speed, 0.25f);
    EXPECT_TRUE(t.on);
    EXPECT_EQ(t.tint, (Color{0.5f, 0.25f, 0, 1}));
    EXPECT_EQ(t.axis, (Vector3{1, 2, 3}));
    EXPECT_EQ(t.hiddenState, 7);

    std::string error;
    EXPECT_TRUE(Inspector::RunCommand(t, "Apply Now", error));
    EXPECT_EQ(t.applied, 1);
    EXPECT_FALSE(Inspector::RunCommand(t, "Apply Later", error));
    EXPECT_THAT(error, HasSubstr("no command 'Apply Later'"));
}

TEST_F(InspectorTest, EditModeRunsOnlyTheMarkedComponentsFirstHooksAndNothingElse) {
    Journal journal;
    // Registering only stores the function; it runs when the scene is opened, so the journal it
    // captures by reference must still exist then.
    w->RegisterScene(0, [&](World& world) {
        SceneObject& o = world.CreateObject("Thing");
        o.AddComponent<Tunable>().journal = &journal;
        o.AddComponent<ScriptedProbe>(&journal, "probe"); // not marked
    });
    w->OpenSceneForEditing(0);
    EXPECT_TRUE(w->InEditMode());
    EXPECT_THAT(journal, ElementsAre("tunable:create", "tunable:enable", "tunable:start"));

    journal.clear();
    w.Run(1.0);
    EXPECT_TRUE(journal.empty()) << "no frames in edit mode";
    auto* probe = w->Find("Thing")->GetComponent<ScriptedProbe>();
    // The lambda is called on the spot, and the routine it returns is passed on. It captures
    // nothing, which matters because the lambda object is gone at the end of this statement.
    probe->StartRoutine([]() -> Routine { co_return; }());
    EXPECT_EQ(w.log.Texts(LogLevel::Error).size(), 1u) << "routines are refused in edit mode";
}

} // namespace
