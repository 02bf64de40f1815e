#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backends/FilePreferences.h"
#include "backends/MemoryPreferences.h"
#include "platform/scene/Log.h"

namespace fs = std::filesystem;

namespace {

// Keeps every line written, for assertions on warnings.
class CapturingSink : public LogSink {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    std::vector<Line> lines;

    void Write(LogLevel level, std::string_view text) override { lines.push_back({level, std::string(text)}); }
};

// A fresh folder for the running test, removed afterwards.
class TempFolder {
public:
    TempFolder() {
        const char* base = std::getenv("DORVEL_TEST_TMP");
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("prefs-") + test->test_suite_name() + "-" + test->name() + "-" +
                           std::to_string(::getpid());
        for (char& c : name)
            if (c == '/') c = '_';
        path = (base && *base ? fs::path(base) : fs::temp_directory_path()) / name;
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempFolder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    fs::path path;
};

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteText(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

// File name -> contents (folders as "<folder>"), to show that a failed save changed nothing.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::directory_iterator(folder))
        entries[entry.path().filename().string()] = entry.is_directory() ? "<folder>" : ReadText(entry.path());
    return entries;
}

std::vector<std::string> FileNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& [name, contents] : Snapshot(folder)) names.push_back(name);
    return names;
}

std::uint32_t Bits(float value) {
    return std::bit_cast<std::uint32_t>(value);
}

// --- The interface's rules, on every backend ------------------------------------------

struct Backend {
    const char* name;
    std::function<std::unique_ptr<Preferences>(const fs::path& folder)> make;
};

void PrintTo(const Backend& backend, std::ostream* out) {
    *out << backend.name;
}

class PreferencesContract : public testing::TestWithParam<Backend> {
protected:
    TempFolder folder;
    std::unique_ptr<Preferences> store = GetParam().make(folder.path);
};

TEST_P(PreferencesContract, LastSetDecidesTheTypeAndTheOtherTypeReadsAsFallback) {
    EXPECT_FALSE(store->HasKey("Volume"));
    EXPECT_EQ(store->GetInt("Volume", 7), 7);
    EXPECT_EQ(store->GetFloat("Volume", 2.5f), 2.5f);

    store->SetInt("Volume", 3);
    EXPECT_TRUE(store->HasKey("Volume"));
    EXPECT_EQ(store->GetInt("Volume", 7), 3);
    EXPECT_EQ(store->GetFloat("Volume", 2.5f), 2.5f);

    store->SetFloat("Volume", 0.5f);
    EXPECT_EQ(store->GetFloat("Volume", 2.5f), 0.5f);
    EXPECT_EQ(store->GetInt("Volume", 7), 7);

    store->SetInt("Volume", -1);
    EXPECT_EQ(store->GetInt("Volume"), -1);
    EXPECT_EQ(store->GetFloat("Volume"), 0.0f);
    EXPECT_FALSE(store->HasKey("volume"));
}

TEST_P(PreferencesContract, DeletedKeyIsAbsentAndDeletingAnAbsentKeyIsHarmless) {
    store->SetInt("Coins", 10);
    store->SetFloat("Volume", 0.75f);
    store->DeleteKey("Coins");
    store->DeleteKey("Never set");

    EXPECT_FALSE(store->HasKey("Coins"));
    EXPECT_EQ(store->GetInt("Coins", -5), -5);
    EXPECT_EQ(store->GetFloat("Volume"), 0.75f);
    EXPECT_TRUE(store->Save());
}

INSTANTIATE_TEST_SUITE_P(
    Backends, PreferencesContract,
    testing::Values(Backend{"Memory", [](const fs::path&) { return std::make_unique<MemoryPreferences>(); }},
                    Backend{"File", [](const fs::path& folder) { return std::make_unique<FilePreferences>(folder); }}),
    [](const testing::TestParamInfo<Backend>& info) { return std::string(info.param.name); });

TEST(MemoryPreferencesTest, SaveSucceedsAndIsCounted) {
    MemoryPreferences store;
    store.SetInt("Coins", 4);
    EXPECT_EQ(store.SaveCount(), 0);
    EXPECT_TRUE(store.Save());
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(store.SaveCount(), 2);
    EXPECT_EQ(store.GetInt("Coins"), 4);
}

// --- The file store ---------------------------------------------------------------------

class FilePreferencesTest : public testing::Test {
protected:
    [[nodiscard]] std::vector<std::string> Warnings() const {
        std::vector<std::string> texts;
        for (const auto& line : sink.lines)
            if (line.level == LogLevel::Warning) texts.push_back(line.text);
        return texts;
    }

    TempFolder folder;
    CapturingSink sink;
    Log log{&sink};
    fs::path file = folder.path / "preferences.json";
};

TEST_F(FilePreferencesTest, ValuesRoundTripExactlyThroughTheFile) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<std::pair<std::string, int>> ints = {
        {"RemoveAds", 1},
        {"IntMin", std::numeric_limits<int>::min()},
        {"IntMax", std::numeric_limits<int>::max()},
        {"", 11},
        {"say \"hi\"", 12},
        {"two\nlines\r\tand a tab", 13},
        {"back\\slash /slash", 14},
        {"ünïcødé ✓ 🎮", 15},
        {std::string("nul\0inside", 10), 16},
        {"{\"ints\":{\"x\":1}}", 17},
    };
    const std::vector<std::pair<std::string, float>> floats = {
        {"MusicVolume", 0.25f},
        {"Tenth", 0.1f},
        {"Tiny", 1e-30f},
        {"Subnormal", std::numeric_limits<float>::denorm_min()},
        {"Largest", std::numeric_limits<float>::max()},
        {"Lowest", std::numeric_limits<float>::lowest()},
        {"NegativeZero", -0.0f},
        {"Third", 1.0f / 3.0f},
        {"Infinity", inf},
        {"MinusInfinity", -inf},
    };
    {
        FilePreferences store(folder.path, &log);
        for (const auto& [key, value] : ints) store.SetInt(key, value);
        for (const auto& [key, value] : floats) store.SetFloat(key, value);
        store.SetFloat("NotANumber", nan);
        store.SetFloat("BecomesInt", 9.5f);
        store.SetInt("Deleted", 1);
        ASSERT_TRUE(store.Save());
        store.SetInt("BecomesInt", 9);
        store.DeleteKey("Deleted");
        ASSERT_TRUE(store.Save());
        EXPECT_FALSE(store.HasUnsavedChanges());
    }
    EXPECT_EQ(FileNames(folder.path), std::vector<std::string>{"preferences.json"});

    FilePreferences reread(folder.path, &log);
    for (const auto& [key, value] : ints) {
        SCOPED_TRACE(key);
        EXPECT_EQ(reread.GetInt(key, -99), value);
    }
    for (const auto& [key, value] : floats) {
        SCOPED_TRACE(key);
        EXPECT_EQ(Bits(reread.GetFloat(key, -99.0f)), Bits(value));
    }
    EXPECT_TRUE(std::isnan(reread.GetFloat("NotANumber")));
    EXPECT_EQ(reread.GetInt("BecomesInt"), 9);
    EXPECT_EQ(reread.GetFloat("BecomesInt", -1.0f), -1.0f);
    EXPECT_FALSE(reread.HasKey("Deleted"));
    EXPECT_TRUE(sink.lines.empty());
}

TEST_F(FilePreferencesTest, FileIsAVersionedObjectOfIntsAndFloats) {
    {
        FilePreferences store(folder.path, &log);
        store.SetInt("RemoveAds", 1);
        store.SetFloat("MusicVolume", 0.25f);
    }
    const auto doc = nlohmann::json::parse(ReadText(file));
    EXPECT_EQ(doc, nlohmann::json::parse(R"({"version":1,"ints":{"RemoveAds":1},"floats":{"MusicVolume":0.25}})"));
}

TEST_F(FilePreferencesTest, MissingFileOrFolderReadsEmptySilentlyAndCreatesNothing) {
    for (const fs::path& place : {folder.path, folder.path / "not" / "yet"}) {
        SCOPED_TRACE(place.string());
        {
            FilePreferences store(place, &log);
            EXPECT_FALSE(store.HasKey("RemoveAds"));
            EXPECT_EQ(store.GetInt("RemoveAds", 5), 5);
        }
        EXPECT_TRUE(sink.lines.empty());
    }
    EXPECT_TRUE(FileNames(folder.path).empty());
}

TEST_F(FilePreferencesTest, DamagedFileIsMovedAsideWithAWarningAndTheStoreStartsEmpty) {
    std::string genuine;
    {
        FilePreferences store(folder.path / "genuine");
        store.SetInt("RemoveAds", 1);
        store.SetFloat("MusicVolume", 0.25f);
        ASSERT_TRUE(store.Save());
        genuine = ReadText(folder.path / "genuine" / "preferences.json");
    }
    struct Case {
        const char* name;
        std::string contents;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"not JSON", "RemoveAds=1\n", "not JSON"},
        {"empty", "", "not JSON"},
        {"truncated", genuine.substr(0, genuine.size() / 2), "not JSON"},
        {"a JSON array", "[1, 2]", "not a JSON object"},
        {"no version", R"({"ints":{"RemoveAds":1}})", "\"version\""},
        {"a newer version", R"({"version":2,"ints":{}})", "\"version\""},
        {"ints not an object", R"({"version":1,"ints":[1]})", "\"ints\" is not an object"},
        {"a float under ints", R"({"version":1,"ints":{"RemoveAds":1.5},"floats":{}})",
         "\"RemoveAds\" in \"ints\" is not an int"},
        {"an int out of range", R"({"version":1,"ints":{"Coins":4294967296}})", "\"Coins\" in \"ints\""},
        {"a string under floats", R"({"version":1,"floats":{"MusicVolume":"loud"}})",
         "\"MusicVolume\" in \"floats\" is not a float"},
        {"a key under both", R"({"version":1,"ints":{"K":1},"floats":{"K":1.5}})", "\"K\" is in both"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sink.lines.clear();
        const fs::path place = folder.path / c.name;
        fs::create_directories(place);
        WriteText(place / "preferences.json", c.contents);

        {
            FilePreferences store(place, &log);
            EXPECT_FALSE(store.HasKey("RemoveAds"));
            EXPECT_FALSE(store.HasKey("MusicVolume"));
            EXPECT_FALSE(store.HasUnsavedChanges());
        }

        EXPECT_EQ(FileNames(place), std::vector<std::string>{"preferences.json.corrupt"});
        EXPECT_EQ(ReadText(place / "preferences.json.corrupt"), c.contents);
        const auto warnings = Warnings();
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find((place / "preferences.json").string() + "'"), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find((place / "preferences.json.corrupt").string()), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(c.reason), std::string::npos) << warnings[0];
    }
}

TEST_F(FilePreferencesTest, UnreadableFileIsMovedAsideToo) {
    fs::create_directories(file / "inside");
    { FilePreferences store(folder.path, &log); }

    EXPECT_EQ(FileNames(folder.path), std::vector<std::string>{"preferences.json.corrupt"});
    EXPECT_TRUE(fs::is_directory(folder.path / "preferences.json.corrupt" / "inside"));
    const auto warnings = Warnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("unreadable: Is a directory"), std::string::npos) << warnings[0];
}

TEST_F(FilePreferencesTest, LaterDamagedFilesTakeTheNextFreeNameAndNeverReplaceEarlierOnes) {
    const std::vector<std::string> damaged = {"first", "second", "third"};
    for (const std::string& contents : damaged) {
        WriteText(file, contents);
        FilePreferences store(folder.path, &log);
    }
    EXPECT_EQ(ReadText(folder.path / "preferences.json.corrupt"), "first");
    EXPECT_EQ(ReadText(folder.path / "preferences.json.corrupt.1"), "second");
    EXPECT_EQ(ReadText(folder.path / "preferences.json.corrupt.2"), "third");
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(Warnings().size(), 3u);

    FilePreferences fresh(folder.path, &log);
    fresh.SetInt("RemoveAds", 1);
    EXPECT_TRUE(fresh.Save());
    EXPECT_EQ(ReadText(folder.path / "preferences.json.corrupt"), "first");
}

// A failed save returns false, names the OS error, leaves the folder as it was (no
// temporary file) and keeps the values in memory for a later attempt.
class FailedSaveTest : public FilePreferencesTest {
protected:
    void ExpectFailedSave(FilePreferences& store, const fs::path& watched, const std::string& osError) {
        const auto before = Snapshot(watched);
        sink.lines.clear();

        EXPECT_FALSE(store.Save());

        EXPECT_EQ(Snapshot(watched), before);
        EXPECT_TRUE(store.HasUnsavedChanges());
        EXPECT_EQ(store.GetInt("Coins"), 2);
        const auto warnings = Warnings();
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(store.FilePath().string()), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(osError), std::string::npos) << warnings[0];
    }
};

TEST_F(FailedSaveTest, FolderThatCannotBeCreated) {
    WriteText(folder.path / "blocker", "a regular file");
    FilePreferences store(folder.path / "blocker" / "data", &log);
    EXPECT_TRUE(sink.lines.empty());
    store.SetInt("Coins", 2);
    ExpectFailedSave(store, folder.path, "Not a directory");
}

TEST_F(FailedSaveTest, WriteCutShortKeepsTheOldFile) {
    {
        FilePreferences old(folder.path, &log);
        old.SetInt("Coins", 1);
    }
    FilePreferences store(folder.path, &log);
    store.SetInt("Coins", 2);
    store.SetInt(std::string(500, 'k'), 3);

    // Files may not grow past a few bytes during this save: write() fails with EFBIG.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    ExpectFailedSave(store, folder.path, "File too large");
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(FilePreferences(folder.path).GetInt("Coins"), 1);
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(FilePreferences(folder.path).GetInt("Coins"), 2);
}

TEST_F(FailedSaveTest, RenameOverAFolderKeepsTheFolder) {
    FilePreferences store(folder.path, &log);
    store.SetInt("Coins", 2);
    fs::create_directories(file / "inside");
    ExpectFailedSave(store, folder.path, "Is a directory");
}

TEST_F(FilePreferencesTest, KeysThatAreNotUtf8AreLeftOutAndTheRestIsSaved) {
    const std::string broken = "bad\xff";
    {
        FilePreferences store(folder.path, &log);
        store.SetInt(broken, 1);
        store.SetInt("Coins", 2);
        EXPECT_FALSE(store.Save());
        ASSERT_EQ(Warnings().size(), 1u);
        EXPECT_NE(Warnings()[0].find("not valid UTF-8"), std::string::npos);
        EXPECT_EQ(store.GetInt(broken), 1);
    }
    FilePreferences reread(folder.path, &log);
    EXPECT_EQ(reread.GetInt("Coins"), 2);
    EXPECT_FALSE(reread.HasKey(broken));
    EXPECT_EQ(Warnings().size(), 1u);
}

TEST_F(FilePreferencesTest, DestructorSavesUnsavedChanges) {
    {
        FilePreferences store(folder.path, &log);
        store.SetInt("Deleted", 1);
        store.SetInt("Kept", 1);
        ASSERT_TRUE(store.Save());
    }
    {
        FilePreferences store(folder.path, &log);
        store.DeleteKey("Deleted");
        store.SetFloat("MusicVolume", 0.5f);
        EXPECT_TRUE(store.HasUnsavedChanges());
    }
    FilePreferences reread(folder.path, &log);
    EXPECT_FALSE(reread.HasKey("Deleted"));
    EXPECT_EQ(reread.GetInt("Kept"), 1);
    EXPECT_EQ(reread.GetFloat("MusicVolume"), 0.5f);
    EXPECT_EQ(FileNames(folder.path), std::vector<std::string>{"preferences.json"});
    EXPECT_TRUE(sink.lines.empty());
}

TEST_F(FilePreferencesTest, DestructorOfAnUnchangedStoreLeavesTheFileAlone) {
    {
        FilePreferences store(folder.path, &log);
        store.SetInt("Coins", 1);
        store.SetFloat("MusicVolume", 0.5f);
    }
    {
        FilePreferences store(folder.path, &log);
        store.SetInt("Coins", 1);          // the stored value: no change
        store.SetFloat("MusicVolume", 0.5f);
        store.DeleteKey("Never set");
        EXPECT_FALSE(store.HasUnsavedChanges());
        WriteText(file, "written by someone else");
    }
    EXPECT_EQ(ReadText(file), "written by someone else");
}

TEST_F(FilePreferencesTest, FailedSaveInTheDestructorOnlyLogs) {
    WriteText(folder.path / "blocker", "a regular file");
    {
        FilePreferences store(folder.path / "blocker" / "data", &log);
        store.SetInt("Coins", 2);
    }
    const auto warnings = Warnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Not a directory"), std::string::npos) << warnings[0];
}

// --- The default data folder ----------------------------------------------------------

// Sets or clears an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DefaultDataFolderTest, PrefersAbsoluteXdgDataHomeThenHomeThenTheWorkingFolder) {
    struct Case {
        std::optional<std::string> xdgDataHome;
        std::optional<std::string> home;
        fs::path expected;
    };
    const std::vector<Case> cases = {
        {"/data/xdg", "/home/ann", "/data/xdg/dorvel-hub"},
        {"relative/xdg", "/home/ann", "/home/ann/.local/share/dorvel-hub"},
        {"", "/home/ann", "/home/ann/.local/share/dorvel-hub"},
        {std::nullopt, "/home/ann", "/home/ann/.local/share/dorvel-hub"},
        {std::nullopt, "", "./dorvel-hub-data"},
        {std::nullopt, std::nullopt, "./dorvel-hub-data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdgDataHome.value_or("<unset>") + " / " + c.home.value_or("<unset>"));
        ScopedEnv xdg("XDG_DATA_HOME", c.xdgDataHome);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(DefaultDataFolder(), c.expected);
    }
}

}  // namespace
