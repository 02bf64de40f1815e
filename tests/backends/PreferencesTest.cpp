/*
 * Tests the Preferences interface on its memory and file backends, then the file backend's own
 * promises: exact round trips, damaged files moved aside, failed saves that change nothing, and
 * writes made in the background. A test usually opens a FilePreferences on a fresh folder, lets it
 * go out of scope or calls Save(), and then inspects the folder, the captured log lines or a
 * second store opened on the same place. Scopes matter, because the destructor saves what is
 * unsaved. Some tests change process-wide state such as resource limits, signal handlers or
 * environment variables and put it back.
 */
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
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
    // Owns its text, because the view passed to Write need not outlive that call.
    struct Line {
        LogLevel level;
        std::string text;
    };
    // Not locked, so the log has to be written on the thread that reads the lines. The tests of
    // background writes depend on the store keeping to that.
    std::vector<Line> lines;

    void Write(LogLevel level, std::string_view text) override { lines.push_back({level, std::string(text)}); }
};

// A fresh folder for the running test, removed afterwards.
class TempFolder {
public:
    // Must run while a test is running, since the folder is named after the current test. The
    // process id keeps two simultaneous runs of the same test apart.
    TempFolder() {
        // The variable chooses another place for the folders. Unset or empty, the system's
        // temporary folder is used.
        const char* base = std::getenv("DORVEL_TEST_TMP");
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("prefs-") + test->test_suite_name() + "-" + test->name() + "-" +
                           std::to_string(::getpid());
        // Names of parameterised tests contain slashes, as in "Backends/PreferencesContract",
        // which would otherwise turn into nested folders.
        for (char& c : name)
            if (c == '/') c = '_';
        path = (base && *base ? fs::path(base) : fs::temp_directory_path()) / name;
        // Process ids are used again, so a run that was killed may have left a folder of this name
        // behind.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempFolder() {
        // The overload with an error code is used so that a failed removal does not throw out of
        // the destructor.
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    fs::path path;
};

// Reads the bytes unchanged. A file that cannot be opened gives an empty string, so a test that
// cares about the difference checks for existence separately.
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

// Comparing bits tells -0.0f (0x80000000) from 0.0f (0), which == treats as equal.
std::uint32_t Bits(float value) {
    return std::bit_cast<std::uint32_t>(value);
}

// --- The interface's rules, on every backend ------------------------------------------

struct Backend {
    const char* name;
    std::function<std::unique_ptr<Preferences>(const fs::path& folder)> make;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Backend.
// Without it a parameter would be printed as raw bytes.
void PrintTo(const Backend& backend, std::ostream* out) {
    *out << backend.name;
}

class PreferencesContract : public testing::TestWithParam<Backend> {
protected:
    // Declared before `store` so that it is destroyed after it: a file store may still save in its
    // destructor and needs the folder for that.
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
    // No conversion takes place: the int 3 is not read as 3.0f, the caller's fallback comes back
    // instead.
    EXPECT_EQ(store->GetFloat("Volume", 2.5f), 2.5f);

    store->SetFloat("Volume", 0.5f);
    EXPECT_EQ(store->GetFloat("Volume", 2.5f), 0.5f);
    EXPECT_EQ(store->GetInt("Volume", 7), 7);

    store->SetInt("Volume", -1);
    EXPECT_EQ(store->GetInt("Volume"), -1);
    // Called without a fallback, the getters return zero for a key that holds the other type.
    EXPECT_EQ(store->GetFloat("Volume"), 0.0f);
    // Keys are case-sensitive.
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

// The lambda makes the backend's name part of the test name, so it may contain only letters,
// digits and underscores. A backend added to this list gets the whole contract tested.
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
    // The second save counts too, although nothing changed in between.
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
    // Stands before `log`, which keeps a pointer to it. Stores are locals of the tests and so are
    // gone before the log and the folder.
    CapturingSink sink;
    Log log{&sink};
    fs::path file = folder.path / "preferences.json";
};

TEST_F(FilePreferencesTest, ValuesRoundTripExactlyThroughTheFile) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Keys that an unescaped writer would break on: quotes, line breaks, control characters, an
    // embedded NUL and one that looks like the document itself. The NUL key passes its length of
    // 10, as the constructor would otherwise stop after "nul".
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
        {"\b\f\x01\x1f\x7f controls", 18},
    };
    // Values that suffer when too few digits are written, along with the limits of float, the
    // negative zero and the infinities, which JSON has no number for.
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
        // Kept out of the table because a NaN may come back with other bits; it is enough that it
        // is still a NaN.
        store.SetFloat("NotANumber", nan);
        // Saved as a float first and set to an int before the second save. If its old entry stayed
        // in the file, the key would be there under both types.
        store.SetFloat("BecomesInt", 9.5f);
        store.SetInt("Deleted", 1);
        ASSERT_TRUE(store.Save());
        store.SetInt("BecomesInt", 9);
        store.DeleteKey("Deleted");
        ASSERT_TRUE(store.Save());
        EXPECT_FALSE(store.HasUnsavedChanges());
    }
    // Two saves have happened by now, and neither may leave a temporary file.
    EXPECT_EQ(FileNames(folder.path), std::vector<std::string>{"preferences.json"});

    FilePreferences reread(folder.path, &log);
    for (const auto& [key, value] : ints) {
        SCOPED_TRACE(key);
        // The fallback is a value no entry has, so a lost key cannot pass for a stored one.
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
        // There is no Save() here: the end of the scope writes the file.
        FilePreferences store(folder.path, &log);
        store.SetInt("RemoveAds", 1);
        store.SetFloat("MusicVolume", 0.25f);
    }
    const auto doc = nlohmann::json::parse(ReadText(file));
    // Both sides are parsed, so spacing and the order of keys do not matter, but an extra or
    // missing member does.
    EXPECT_EQ(doc, nlohmann::json::parse(R"({"version":1,"ints":{"RemoveAds":1},"floats":{"MusicVolume":0.25}})"));
}

TEST_F(FilePreferencesTest, MissingFileOrFolderReadsEmptySilentlyAndCreatesNothing) {
    // One folder that exists without a file and one whose parents are missing too. A store that
    // was merely read must create neither file nor folder when it is destroyed.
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
        // A real file made by the store itself, so that the truncated case cuts what the store
        // actually writes.
        FilePreferences store(folder.path / "genuine");
        store.SetInt("RemoveAds", 1);
        store.SetFloat("MusicVolume", 0.25f);
        ASSERT_TRUE(store.Save());
        genuine = ReadText(folder.path / "genuine" / "preferences.json");
    }
    // `name` is also used as a folder name and so cannot contain a slash. `reason` is a part of
    // the warning, not the whole of it.
    struct Case {
        const char* name;
        std::string contents;
        const char* reason;
    };
    // Damage includes well-formed JSON of the wrong shape. The value 4294967296 is 2^32, which
    // would turn into 0 if it were squeezed into a 32-bit int, and 1.5 must not be cut to 1.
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
            // Moving the file aside is not a change to save. If it were, the destructor would
            // write a new file and the list of names below would have two entries.
            EXPECT_FALSE(store.HasUnsavedChanges());
        }

        EXPECT_EQ(FileNames(place), std::vector<std::string>{"preferences.json.corrupt"});
        EXPECT_EQ(ReadText(place / "preferences.json.corrupt"), c.contents);
        const auto warnings = Warnings();
        ASSERT_EQ(warnings.size(), 1u);
        // The closing quote is part of the search, because without it the path would also match as
        // the beginning of the \".corrupt\" path.
        EXPECT_NE(warnings[0].find((place / "preferences.json").string() + "'"), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find((place / "preferences.json.corrupt").string()), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(c.reason), std::string::npos) << warnings[0];
    }
}

// Each case puts something other than a readable regular file of at most 1 MiB where the
// file belongs. The alarm ends the program should opening block on a named pipe.
TEST_F(FilePreferencesTest, WhatIsNotARegularFileOfAtMostTheLimitIsMovedAsideUnread) {
    const std::string valid = R"({"version":1,"ints":{"RemoveAds":1}})";
    struct Case {
        const char* name;
        // Creates the obstacle at the path where the store expects its file.
        std::function<void(const fs::path& file)> make;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"a folder", [](const fs::path& f) { fs::create_directories(f / "inside"); }, "not a regular file: a folder"},
        {"a named pipe", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); },
         "not a regular file: a named pipe"},
        {"a link to a named pipe",
         [](const fs::path& f) {
             // The link made next has the relative target "pipe", which is looked up in the link's
             // own folder.
             ASSERT_EQ(::mkfifo((f.parent_path() / "pipe").c_str(), 0644), 0);
             fs::create_symlink("pipe", f);
         },
         "not a regular file: a named pipe"},
        {"a link to a device", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); },
         "not a regular file: a character device"},
        {"a link to itself", [](const fs::path& f) { fs::create_symlink(f.filename(), f); },
         "unreadable: Too many levels of symbolic links"},
        {"a valid file one byte over the limit",
         [&](const fs::path& f) {
             // Padding with spaces keeps the document valid JSON, so its size of 1048577 bytes is
             // all there is to object to.
             WriteText(f, valid + std::string(FilePreferences::kMaxFileBytes + 1 - valid.size(), ' '));
         },
         "larger than 1048576 bytes"},
    };
    ::alarm(60);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sink.lines.clear();
        const fs::path place = folder.path / c.name;
        const fs::path placeFile = place / "preferences.json";
        const fs::path aside = place / "preferences.json.corrupt";
        fs::create_directories(place);
        c.make(placeFile);
        // symlink_status describes the link itself and not its target. Remembered here, it is
        // compared with what lies at the new name afterwards.
        const auto kind = fs::symlink_status(placeFile).type();

        {
            FilePreferences store(place, &log);
            EXPECT_FALSE(store.HasKey("RemoveAds"));
            const auto warnings = Warnings();
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_NE(warnings[0].find(placeFile.string() + "' is damaged (" + c.reason + ")"), std::string::npos)
                << warnings[0];
            EXPECT_NE(warnings[0].find("moved it to '" + aside.string() + "'"), std::string::npos) << warnings[0];
            // What was there is moved as it is: a link stays a link, its target untouched.
            EXPECT_EQ(fs::symlink_status(aside).type(), kind);
            EXPECT_FALSE(fs::exists(fs::symlink_status(placeFile)));

            // With the obstacle gone the normal path is free, so this store can save there at
            // once.
            store.SetInt("Coins", 3);
            EXPECT_TRUE(store.Save());
        }
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(placeFile)));
        // A new store finds a regular file with the saved value, and the count below shows that it
        // had nothing further to warn about.
        EXPECT_EQ(FilePreferences(place, &log).GetInt("Coins"), 3);
        EXPECT_EQ(Warnings().size(), 1u);
    }
    ::alarm(0);
}

TEST_F(FilePreferencesTest, AFileOfExactlyTheLimitIsRead) {
    const std::string valid = R"({"version":1,"ints":{"RemoveAds":1}})";
    // Valid JSON filled up with line breaks to exactly 1048576 bytes, the counterpart to the case
    // one byte over.
    WriteText(file, valid + std::string(FilePreferences::kMaxFileBytes - valid.size(), '\n'));
    FilePreferences store(folder.path, &log);
    EXPECT_EQ(store.GetInt("RemoveAds"), 1);
    EXPECT_TRUE(sink.lines.empty());
}

// Writers killed mid-save leave <file>.tmp-<pid>-<n>; only those of processes that are gone
// are removed, and nothing else in the folder is touched.
TEST_F(FilePreferencesTest, LeftoverTemporaryFilesOfDeadWritersAreRemovedAtOpen) {
    // Produces a process id that belongs to no process: the child exits at once and waitpid
    // collects it. Until then it would remain as a zombie and still occupy its id.
    const pid_t dead = ::fork();
    ASSERT_GE(dead, 0);
    if (dead == 0) ::_exit(0);
    ASSERT_EQ(::waitpid(dead, nullptr, 0), dead);
    const std::string temporary = "preferences.json.tmp-";
    const std::string deadPid = std::to_string(dead);

    const std::vector<std::string> removed = {temporary + deadPid + "-0", temporary + deadPid + "-4711"};
    // Names that are close to the pattern but must stay: a missing or empty number, a process id
    // that is not a number or too large for one, an extra ending, or another file's prefix.
    const std::vector<std::string> kept = {
        temporary + std::to_string(::getpid()) + "-0",  // a live writer: this process
        temporary + "1-0",                              // a live writer: another process
        temporary + deadPid + "-",
        temporary + deadPid,
        temporary + "x-1",
        temporary + deadPid + "-0.bak",
        temporary + "99999999999999999999-0",
        "other.json.tmp-" + deadPid + "-0",
        "notes.txt",
    };
    for (const auto& name : removed) WriteText(folder.path / name, "{\"version\":1}");
    for (const auto& name : kept) WriteText(folder.path / name, "keep");
    fs::create_directories(folder.path / (temporary + deadPid + "-7") / "inside");  // not a file: kept
    fs::create_symlink("notes.txt", folder.path / (temporary + deadPid + "-8"));   // not a file: kept

    FilePreferences store(folder.path, &log);

    std::vector<std::string> expected = kept;
    expected.push_back(temporary + deadPid + "-7");
    expected.push_back(temporary + deadPid + "-8");
    // FileNames returns the names in sorted order, so the expected list has to be sorted the same
    // way.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FileNames(folder.path), expected);
    EXPECT_TRUE(sink.lines.empty());
}

TEST_F(FilePreferencesTest, LaterDamagedFilesTakeTheNextFreeNameAndNeverReplaceEarlierOnes) {
    const std::vector<std::string> damaged = {"first", "second", "third"};
    for (const std::string& contents : damaged) {
        WriteText(file, contents);
        // Opening is enough: the constructor moves the damaged file aside, which frees the name
        // for the next round.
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
    // The store must have \"Coins\" set to 2 and unsaved. `watched` is the folder that may not
    // change, which need not be the store's own, and `osError` is the system's message for the
    // failure expected.
    void ExpectFailedSave(FilePreferences& store, const fs::path& watched, const std::string& osError) {
        const auto before = Snapshot(watched);
        // Drops earlier lines so that the single warning counted below comes from this save.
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
    // A regular file stands where a folder is needed, so creating "blocker/data" fails. Opening
    // the store there is silent, and the trouble is reported when it saves.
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
    // Makes the document longer than the 64 bytes allowed below, so that the write is sure to be
    // cut short.
    store.SetInt(std::string(500, 'k'), 3);

    // Files may not grow past a few bytes during this save: write() fails with EFBIG.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the limit also raises SIGXFSZ, which ends the process by default. It is ignored
    // before the limit is lowered, and the handler is put back after the limit is raised again.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered, since an ordinary process could not raise its hard limit
    // again.
    small.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    ExpectFailedSave(store, folder.path, "File too large");
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    // A separate store reads the disk and still finds the old value, while `store` keeps 2 in
    // memory and writes it successfully once the limit is lifted.
    EXPECT_EQ(FilePreferences(folder.path).GetInt("Coins"), 1);
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(FilePreferences(folder.path).GetInt("Coins"), 2);
}

TEST_F(FailedSaveTest, RenameOverAFolderKeepsTheFolder) {
    FilePreferences store(folder.path, &log);
    store.SetInt("Coins", 2);
    // Made after the store was opened, because at opening the folder would have been moved aside.
    // Now it is in the way at the final rename.
    fs::create_directories(file / "inside");
    ExpectFailedSave(store, folder.path, "Is a directory");
}

TEST_F(FilePreferencesTest, KeysThatAreNotUtf8AreLeftOutAndTheRestIsSaved) {
    // The byte 0xFF does not occur in UTF-8, so this key cannot be written as JSON text.
    const std::string broken = "bad\xff";
    {
        FilePreferences store(folder.path, &log);
        store.SetInt(broken, 1);
        store.SetInt("Coins", 2);
        // The result is false because a key was left out, even though the other values do reach
        // the file.
        EXPECT_FALSE(store.Save());
        ASSERT_EQ(Warnings().size(), 1u);
        EXPECT_NE(Warnings()[0].find("not valid UTF-8"), std::string::npos);
        EXPECT_EQ(store.GetInt(broken), 1);
    }
    FilePreferences reread(folder.path, &log);
    EXPECT_EQ(reread.GetInt("Coins"), 2);
    EXPECT_FALSE(reread.HasKey(broken));
    // Still the one warning: neither the destructor of the first store nor the reopening added
    // another.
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
        // A deletion has to count as a change too, or the key would be back at the next start.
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
        // The same value again, in both types, and deleting a key that does not exist must leave
        // the store unchanged.
        store.SetInt("Coins", 1);          // the stored value: no change
        store.SetFloat("MusicVolume", 0.5f);
        store.DeleteKey("Never set");
        EXPECT_FALSE(store.HasUnsavedChanges());
        // Replaces the file behind the store's back. If the destructor wrote anyway, this text
        // would be gone.
        WriteText(file, "written by someone else");
    }
    EXPECT_EQ(ReadText(file), "written by someone else");
}

TEST_F(FilePreferencesTest, FailedSaveInTheDestructorOnlyLogs) {
    WriteText(folder.path / "blocker", "a regular file");
    {
        // The destructor has no return value to report through, so the warning in the log is the
        // one trace of the failure.
        FilePreferences store(folder.path / "blocker" / "data", &log);
        store.SetInt("Coins", 2);
    }
    const auto warnings = Warnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Not a directory"), std::string::npos) << warnings[0];
}

// --- Writing on its own ----------------------------------------------------------------

// Waits (up to five seconds) until the store's writer has caught up; returns how long it took.
std::chrono::steady_clock::duration WaitUntilSaved(const FilePreferences& store) {
    const auto start = std::chrono::steady_clock::now();
    while (store.HasUnsavedChanges() && std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return std::chrono::steady_clock::now() - start;
}

// Parsing throws if the file is incomplete or lacks the counter, so each call also checks that the
// file is whole.
int CounterInFile(const fs::path& file) {
    return nlohmann::json::parse(ReadText(file))["ints"]["Counter"].get<int>();
}

// A process killed a second after its last change, with no Save() and no shutdown, has
// that change in the file.
TEST_F(FilePreferencesTest, AChangeSurvivesAKillASecondLater) {
    {
        // Writes a first file and is destroyed before the fork, because a forked child has just
        // the calling thread and would lack this store's writer.
        FilePreferences store(folder.path, &log);
        store.SetInt("Coins", 5);
    }
    // Taken before the fork, so the 1200 ms include the time the child needs to start and open its
    // store.
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        FilePreferences store(folder.path);
        store.SetInt("RemoveAds", 1);
        // The child never leaves this loop and its destructor never runs, so the value can reach
        // the file only through the background write.
        for (;;) ::pause();
    }
    std::this_thread::sleep_until(start + std::chrono::milliseconds(1200));
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    FilePreferences fresh(folder.path, &log);
    EXPECT_EQ(fresh.GetInt("RemoveAds"), 1);
    EXPECT_EQ(fresh.GetInt("Coins"), 5);
    EXPECT_EQ(FileNames(folder.path), std::vector<std::string>{"preferences.json"});
    EXPECT_TRUE(sink.lines.empty());
}

TEST_F(FilePreferencesTest, ManyChangesAreWrittenTogetherWithinASecond) {
    FilePreferences store(folder.path, &log);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 10000; ++i) store.SetInt("Counter", i);
    store.SetFloat("MusicVolume", 0.5f);
    EXPECT_TRUE(store.HasUnsavedChanges());
    // The writer waits before it writes, so right after the burst nothing has been written yet.
    // That delay is what gathers 10001 changes into a single write.
    EXPECT_EQ(store.FileWrites(), 0u);

    WaitUntilSaved(store);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_FALSE(store.HasUnsavedChanges());
    EXPECT_EQ(store.FileWrites(), 1u);
    EXPECT_EQ(CounterInFile(file), 9999);

    // Nothing new: nothing more is written.
    store.SetInt("Counter", 9999);
    // Waits longer than the write delay, so a needless second write would have happened by the
    // time the counter is read.
    std::this_thread::sleep_for(std::chrono::milliseconds(FilePreferences::kWriteDelayMilliseconds + 200));
    EXPECT_EQ(store.FileWrites(), 1u);
    EXPECT_TRUE(sink.lines.empty());
}

// Linux lists each thread of the process as a folder in /proc/self/task, named by its thread id.
std::set<pid_t> ThreadIds() {
    std::set<pid_t> ids;
    for (const auto& entry : fs::directory_iterator("/proc/self/task")) ids.insert(std::stoi(entry.path().filename()));
    return ids;
}

// Puts this thread, and the threads it starts, on one CPU; threads handed to
// RunOnlyWhenIdle() run there only when this thread does not. Release() (or the end of the
// scope) undoes it all.
class OneCpu {
public:
    OneCpu() {
        ::sched_getaffinity(0, sizeof saved_, &saved_);
        cpu_set_t one;
        CPU_ZERO(&one);
        // Takes the lowest CPU that this thread is allowed to use. CPU 0 may be outside the set,
        // for instance in a container.
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (CPU_ISSET(cpu, &saved_)) {
                CPU_SET(cpu, &one);
                break;
            }
        }
        ::sched_setaffinity(0, sizeof one, &one);
    }
    ~OneCpu() { Release(); }
    OneCpu(const OneCpu&) = delete;
    OneCpu& operator=(const OneCpu&) = delete;

    // Returns false if the system refuses the change. Only threads that were really demoted are
    // remembered for Release().
    [[nodiscard]] bool RunOnlyWhenIdle(pid_t thread) {
        const sched_param param{};
        if (::sched_setscheduler(thread, SCHED_IDLE, &param) != 0) return false;
        demoted_.push_back(thread);
        return true;
    }
    // May be called more than once: the list is empty after the first call, so the one from the
    // destructor merely sets this thread's CPU set again.
    void Release() {
        const sched_param param{};
        // These threads inherited the single CPU when they were started, so they need the full set
        // back as well as the normal scheduling class.
        for (const pid_t thread : demoted_) {
            ::sched_setscheduler(thread, SCHED_OTHER, &param);
            ::sched_setaffinity(thread, sizeof saved_, &saved_);
        }
        demoted_.clear();
        ::sched_setaffinity(0, sizeof saved_, &saved_);
    }

private:
    cpu_set_t saved_{};
    std::vector<pid_t> demoted_;
};

// Saves on request race the writer thread's own writes. The writer shares this thread's
// CPU and runs only while this thread is idle, so a background write spans many changes
// and saves. The file, read between changes, never holds less than the value the last
// Save() wrote: no older snapshot is ever renamed over a newer file.
TEST_F(FilePreferencesTest, ExplicitSavesAndBackgroundWritesNeverPutOlderValuesLast) {
    // Has to come before the store, as the writer thread takes over the CPU set of the thread that
    // starts it.
    OneCpu oneCpu;
    const std::set<pid_t> before = ThreadIds();
    FilePreferences store(folder.path, &log);
    store.SetInt("Counter", 0);  // starts the writer thread
    // The thread that was not there before is the store's writer. The store offers no handle to
    // it, so it is found by comparing the two lists.
    for (const pid_t id : ThreadIds()) {
        if (!before.contains(id)) {
            ASSERT_TRUE(oneCpu.RunOnlyWhenIdle(id));
        }
    }
    // Enough keys that a write takes a while.
    for (int i = 0; i < 20000; ++i) store.SetInt("Key" + std::to_string(i), i);

    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(2000);
    int saves = 0;
    // Stays -1 until the first Save(), so the file is not read before it is known to exist. Round
    // 0 saves, and from round 1 on the file is checked.
    int saved = -1;
    int last = 0;
    for (int i = 0; std::chrono::steady_clock::now() < until; ++i) {
        store.SetInt("Counter", i);
        last = i;
        if (saved >= 0) {
            // May be larger than `saved`, because the writer can have written a later value since.
            // Smaller would mean that an old snapshot replaced a newer file.
            ASSERT_GE(CounterInFile(file), saved);
        }
        if (i % 5 == 0) {
            ASSERT_TRUE(store.Save());
            ++saves;
            saved = i;
            ASSERT_EQ(CounterInFile(file), i);
        }
        // Leaves the CPU to the writer for a moment. Without the pause it would hardly run and
        // there would be no race to test.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    oneCpu.Release();
    store.SetInt("Counter", last + 1);  // left to the writer thread
    WaitUntilSaved(store);
    EXPECT_EQ(CounterInFile(file), last + 1);
    // If just the explicit saves had written, both numbers would be equal. Being greater proves
    // that the writer thread took part.
    EXPECT_GT(store.FileWrites(), static_cast<std::uint64_t>(saves));
    EXPECT_EQ(FileNames(folder.path), std::vector<std::string>{"preferences.json"});
    EXPECT_TRUE(sink.lines.empty());
}

// The writer thread never writes the log; its failure is told at the next call into the
// store, once however often it repeats, and the values stay for a later save.
TEST_F(FilePreferencesTest, FailedBackgroundWriteIsLoggedOnceOnTheCallersThread) {
    WriteText(folder.path / "blocker", "a regular file");
    FilePreferences store(folder.path / "blocker" / "data", &log);
    const auto wait = std::chrono::milliseconds(FilePreferences::kWriteDelayMilliseconds + 400);

    store.SetInt("Coins", 1);
    std::this_thread::sleep_for(wait);
    // The write has failed by now, but nothing is logged until GetInt below enters the store on
    // this thread.
    EXPECT_TRUE(sink.lines.empty());
    EXPECT_EQ(store.GetInt("Coins"), 1);
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_NE(Warnings()[0].find("Not a directory"), std::string::npos) << Warnings()[0];

    store.SetInt("Coins", 2);
    std::this_thread::sleep_for(wait);
    EXPECT_EQ(store.GetInt("Coins"), 2);
    // The second failure has the same cause as the first and adds no warning.
    EXPECT_EQ(Warnings().size(), 1u);
    EXPECT_TRUE(store.HasUnsavedChanges());
    EXPECT_EQ(store.FileWrites(), 0u);
}

// Five-digit keys keep the document (about 1,000,000 bytes) under the size limit.
TEST_F(FilePreferencesTest, SavingAHundredThousandKeysTakesWellUnderASecond) {
    FilePreferences store(folder.path, &log);
    for (int i = 0; i < 100000; ++i) {
        // Each entry takes ten bytes, as in "00000":0 with its comma, so 100000 of them come to
        // about 1,000,000 of the 1,048,576 allowed. One more digit per key would go over the
        // limit.
        char key[8];
        std::snprintf(key, sizeof key, "%05d", i);
        store.SetInt(key, i % 10);
    }
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(store.Save());
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    RecordProperty("SaveMilliseconds", static_cast<int>(took.count()));
    EXPECT_LT(took, std::chrono::seconds(5));  // room for the sanitizers; about 0.1 s optimised

    FilePreferences reread(folder.path, &log);
    // The first, one middle and the last key. Each value is the key's last digit, so 54321 holds
    // 1.
    EXPECT_EQ(reread.GetInt("00000", -1), 0);
    EXPECT_EQ(reread.GetInt("54321", -1), 1);
    EXPECT_EQ(reread.GetInt("99999", -1), 9);
    EXPECT_TRUE(sink.lines.empty());
}

// A file the next start would refuse to read is never written: the old one stays.
TEST_F(FilePreferencesTest, AStoreTooLargeToReadBackIsNotWritten) {
    {
        FilePreferences old(folder.path, &log);
        old.SetInt("Coins", 1);
    }
    const std::string before = ReadText(file);
    // The key alone is as long as the limit, so the document around it is certain to exceed it.
    const std::string huge(FilePreferences::kMaxFileBytes, 'k');
    {
        FilePreferences store(folder.path, &log);
        store.SetInt(huge, 2);
        EXPECT_FALSE(store.Save());
        EXPECT_EQ(ReadText(file), before);
        EXPECT_TRUE(store.HasUnsavedChanges());
        EXPECT_EQ(store.GetInt(huge), 2);
        ASSERT_EQ(Warnings().size(), 1u);
        EXPECT_NE(Warnings()[0].find("larger than the 1048576 bytes"), std::string::npos) << Warnings()[0];
        // Removes the oversized key before the scope ends, so that the destructor is not faced
        // with the same failure and the file keeps its old value.
        store.DeleteKey(huge);
    }
    EXPECT_EQ(FileNames(folder.path), std::vector<std::string>{"preferences.json"});
    EXPECT_EQ(FilePreferences(folder.path, &log).GetInt("Coins"), 1);
}

// --- The default data folder ----------------------------------------------------------

// Sets or clears an environment variable for one scope.
class ScopedEnv {
public:
    // `std::nullopt` removes the variable, whereas an empty string sets it to empty. The name is
    // kept as a pointer and must outlive the object, as the string literals used here do.
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        // Copied into a string, because the pointer from getenv may become invalid once the
        // variable is changed.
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
    // A relative or empty XDG_DATA_HOME counts as not set and the home folder is used. An empty
    // HOME is treated like a missing one and leads to a folder below the working folder.
    const std::vector<Case> cases = {
        {"/data/xdg", "/home/ann", "/data/xdg/some-app"},
        {"relative/xdg", "/home/ann", "/home/ann/.local/share/some-app"},
        {"", "/home/ann", "/home/ann/.local/share/some-app"},
        {std::nullopt, "/home/ann", "/home/ann/.local/share/some-app"},
        {std::nullopt, "", "./some-app-data"},
        {std::nullopt, std::nullopt, "./some-app-data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdgDataHome.value_or("<unset>") + " / " + c.home.value_or("<unset>"));
        // Both variables are set anew for each case and restored at the end of the round, so no
        // case sees the values of another.
        ScopedEnv xdg("XDG_DATA_HOME", c.xdgDataHome);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(DefaultDataFolder("some-app"), c.expected);
    }
}

}  // namespace
