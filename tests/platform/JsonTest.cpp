/*
 * Reads JSON text into C++ records and checks the resulting fields, defaults and error texts. A
 * record type names its keys in JsonFields(), which pairs each key with a pointer to a member, and
 * ReadJson fills the record through those pairs. Keys missing from the text leave their members
 * alone, and a failed read leaves the whole record as it was. The defaulted equality operators let
 * the tests compare complete records, so a change in an unexpected field shows up too.
 */
#include "platform/services/Json.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Link {
    // A non-empty default, so a test can tell a key that was absent from one that was read as
    // empty text.
    std::string label = "link";
    std::string url;
    bool operator==(const Link&) const = default;
    // Member pointers say which member a key fills without needing an object, so the table can be
    // constexpr and shared by all records of the type.
    static constexpr auto JsonFields() {
        return std::tuple{JsonField{"label", &Link::label}, JsonField{"url", &Link::url}};
    }
};

// One field of every supported kind.
struct Sample {
    bool enabled = false;
    int count = 7;
    float ratio = 0.5f;
    double weight = 1.25;
    std::string title = "untitled";
    Link main;
    std::vector<int> scores;
    std::vector<std::string> tags;
    // std::vector<bool> packs its elements and hands out proxies instead of bool references, so
    // code that fills list elements has to treat it apart from the other lists.
    std::vector<bool> flags;
    std::vector<Link> buttons;
    bool operator==(const Sample&) const = default;
    // The link between JSON keys and members. A new member is read from the text only once it has
    // an entry here.
    static constexpr auto JsonFields() {
        return std::tuple{JsonField{"enabled", &Sample::enabled}, JsonField{"count", &Sample::count},
                          JsonField{"ratio", &Sample::ratio},     JsonField{"weight", &Sample::weight},
                          JsonField{"title", &Sample::title},     JsonField{"main", &Sample::main},
                          JsonField{"scores", &Sample::scores},   JsonField{"tags", &Sample::tags},
                          JsonField{"flags", &Sample::flags},     JsonField{"buttons", &Sample::buttons}};
    }
};

TEST(JsonReadTest, FillsEveryKindOfField) {
    Sample record;
    const JsonReadResult result = ReadJson(R"({
        "enabled": true, "count": -42, "ratio": 0.25, "weight": 1e3, "title": "Caf\u00e9",
        "main": {"label": "Play", "url": "https://example.test/play"},
        "scores": [3, 1, 2], "tags": ["new", "hot"], "flags": [true, false, true],
        "buttons": [{"label": "A", "url": "a"}, {"url": "b"}]
    })",
                                           record);

    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_TRUE(record.enabled);
    EXPECT_EQ(record.count, -42);
    EXPECT_FLOAT_EQ(record.ratio, 0.25f);
    EXPECT_DOUBLE_EQ(record.weight, 1000.0);
    // The escape becomes the two UTF-8 bytes C3 A9.
    EXPECT_EQ(record.title, "Caf\xC3\xA9");
    EXPECT_EQ(record.main, (Link{"Play", "https://example.test/play"}));
    EXPECT_EQ(record.scores, (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(record.tags, (std::vector<std::string>{"new", "hot"}));
    EXPECT_EQ(record.flags, (std::vector<bool>{true, false, true}));
    // A list element starts from its type's defaults: the second button keeps label "link".
    EXPECT_EQ(record.buttons, (std::vector<Link>{{"A", "a"}, {"link", "b"}}));
}

TEST(JsonReadTest, AbsentKeysKeepValuesAndUnknownKeysAreIgnored) {
    Sample record;
    record.title = "kept";
    // The nested object in the text has a label but no url. It is merged into the existing Link,
    // so this value must remain.
    record.main.url = "kept-url";
    record.scores = {9, 9};

    const JsonReadResult result =
        ReadJson(R"({"count": 3, "unknown": {"deep": [1, "x", null]}, "main": {"label": "L", "extra": 1}})", record);

    ASSERT_TRUE(result.ok) << result.error;
    // Starts from the defaults and applies only the expected differences, so the comparison below
    // also covers the fields that neither side mentions.
    Sample expected;
    expected.count = 3;
    expected.title = "kept";
    expected.main = Link{"L", "kept-url"};
    expected.scores = {9, 9};
    EXPECT_EQ(record, expected);
}

TEST(JsonReadTest, ArrayReplacesTheListAndIntegersFillFloatFields) {
    Sample record;
    record.scores = {1, 2, 3};
    // The text has one empty object in this list. The result must be one default Link and not this
    // old element with its values kept: unlike a nested object, a list is rebuilt from nothing.
    record.buttons = {Link{"old", "old"}};

    const JsonReadResult result = ReadJson(R"({"scores": [], "buttons": [{}], "ratio": 2, "weight": -5})", record);

    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_TRUE(record.scores.empty());
    EXPECT_EQ(record.buttons, (std::vector<Link>{Link{}}));
    // The texts 2 and -5 are integers in JSON but fit number fields. The other direction, a
    // fraction for an integer field, is an error.
    EXPECT_FLOAT_EQ(record.ratio, 2.0f);
    EXPECT_DOUBLE_EQ(record.weight, -5.0);
}

struct BadDocument {
    const char* name;
    std::string text;
    std::string error;          // the whole error text, or its start when `prefixOnly`
    // Set for parse errors, where the test fixes only the beginning of the message and leaves the
    // parser's own details open.
    bool prefixOnly = false;
};

// GoogleTest finds this by the argument's type and prints the case name on failure, in place of
// the struct's contents.
void PrintTo(const BadDocument& c, std::ostream* os) { *os << c.name; }

class JsonBadDocumentTest : public ::testing::TestWithParam<BadDocument> {};

TEST_P(JsonBadDocumentTest, FailsWithItsOwnErrorAndLeavesTheRecordUnchanged) {
    Sample record;
    record.title = "before";
    record.count = 11;
    record.tags = {"t"};
    record.buttons = {Link{"b", "u"}};
    // A full copy taken after the fields were given values other than the defaults, so a record
    // that was reset to its defaults would be noticed as well.
    const Sample before = record;

    const JsonReadResult result = ReadJson(GetParam().text, record);

    EXPECT_FALSE(result.ok);
    if (GetParam().prefixOnly)
        EXPECT_THAT(result.error, ::testing::StartsWith(GetParam().error));
    else
        EXPECT_EQ(result.error, GetParam().error);
    // Matters most for the case with good fields before a bad one: the title and tags there are
    // valid and come before the wrong count, yet none of them may reach the record.
    EXPECT_EQ(record, before);
}

// Error paths join nested keys with dots and give list positions from zero, so a wrong url in the
// second button is 'buttons[1].url'. The out-of-range rows are valid JSON numbers that do not fit
// the field: 3000000000 is above 2147483647, the largest 32-bit int, and 1e39 is above the largest
// float, about 3.4e38. The function at the end turns each row's name into the test's name, so
// names must be unique and without spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, JsonBadDocumentTest,
    ::testing::Values(
        BadDocument{"Empty", "", "not JSON: the document is empty"},
        BadDocument{"Blank", " \n\t ", "not JSON: the document is empty"},
        BadDocument{"NotJson", "<html>oops</html>", "not JSON: parse error at line 1, column 1", true},
        BadDocument{"Truncated", R"({"title": "x")", "not JSON: parse error", true},
        BadDocument{"TrailingGarbage", R"({} {})", "not JSON: parse error", true},
        BadDocument{"InvalidUtf8", "{\"title\": \"\xFF\"}", "not JSON: parse error", true},
        BadDocument{"RootArray", "[1, 2]", "the document is not a JSON object, got array"},
        BadDocument{"RootNumber", "42", "the document is not a JSON object, got number"},
        BadDocument{"RootNull", "null", "the document is not a JSON object, got null"},
        BadDocument{"StringForInt", R"({"count": "3"})", "field 'count': expected an integer, got string"},
        BadDocument{"FractionForInt", R"({"count": 1.5})", "field 'count': expected an integer, got number 1.5"},
        BadDocument{"IntOutOfRange", R"({"count": 3000000000})",
                    "field 'count': expected an integer, got number 3000000000 (out of range)"},
        BadDocument{"NumberForBool", R"({"enabled": 1})", "field 'enabled': expected a boolean, got number"},
        BadDocument{"NullForString", R"({"title": null})", "field 'title': expected a string, got null"},
        BadDocument{"StringForFloat", R"({"ratio": "0.5"})", "field 'ratio': expected a number, got string"},
        BadDocument{"FloatOutOfRange", R"({"ratio": 1e39})",
                    "field 'ratio': expected a number, got number 1e+39 (out of range)"},
        BadDocument{"BoolForDouble", R"({"weight": true})", "field 'weight': expected a number, got boolean"},
        BadDocument{"ArrayForRecord", R"({"main": []})", "field 'main': expected an object, got array"},
        BadDocument{"NestedWrongType", R"({"main": {"url": 5}})", "field 'main.url': expected a string, got number"},
        BadDocument{"StringForList", R"({"tags": "a"})", "field 'tags': expected an array, got string"},
        BadDocument{"WrongListElement", R"({"tags": ["a", 2]})", "field 'tags[1]': expected a string, got number"},
        BadDocument{"NullInBoolList", R"({"flags": [true, null]})", "field 'flags[1]': expected a boolean, got null"},
        BadDocument{"WrongFieldInListedRecord", R"({"buttons": [{"url": "a"}, {"url": 3}]})",
                    "field 'buttons[1].url': expected a string, got number"},
        BadDocument{"GoodFieldsBeforeABadOne", R"({"title": "changed", "tags": [], "count": "x"})",
                    "field 'count': expected an integer, got string"}),
    [](const ::testing::TestParamInfo<BadDocument>& info) { return std::string(info.param.name); });

} // namespace
