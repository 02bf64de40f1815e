#include "backends/FilePreferences.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <system_error>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

constexpr const char* kFileName = "preferences.json";
constexpr int kFormatVersion = 1;
// Far more damaged files than any real folder collects; stops the search for a free name.
constexpr int kMaxAsideNames = 10000;

std::string ErrorText(int error) {
    return std::error_code(error, std::generic_category()).message();
}

std::string Quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

// A key for a log line: JSON-escaped, so newlines and quotes stay visible. Only for keys
// read from a parsed document, which are valid UTF-8.
std::string KeyText(const std::string& key) {
    return nlohmann::json(key).dump();
}

// The same rule as the JSON writer: no overlong forms, no surrogates, nothing past U+10FFFF.
bool IsValidUtf8(const std::string& text) {
    std::size_t i = 0;
    const std::size_t size = text.size();
    while (i < size) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        std::uint32_t point = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            point = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            point = lead & 0x0Fu;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            point = lead & 0x07u;
        } else {
            return false;
        }
        if (size - i < length) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0u) != 0x80u) return false;
            point = (point << 6) | (next & 0x3Fu);
        }
        if (length == 3 && (point < 0x800 || (point >= 0xD800 && point <= 0xDFFF))) return false;
        if (length == 4 && (point < 0x10000 || point > 0x10FFFF)) return false;
        i += length;
    }
    return true;
}

// Exact equality: a NaN equals itself and -0 differs from +0, so a Set that changes
// nothing stored leaves the store clean, and one that changes a bit marks it.
bool Holds(const MemoryPreferences& values, const std::string& key, MemoryPreferences::Value value) {
    const auto& entries = values.Entries();
    auto found = entries.find(key);
    if (found == entries.end() || found->second.index() != value.index()) return false;
    if (const int* stored = std::get_if<int>(&found->second)) return *stored == std::get<int>(value);
    return std::bit_cast<std::uint32_t>(std::get<float>(found->second)) ==
           std::bit_cast<std::uint32_t>(std::get<float>(value));
}

// --- Reading ----------------------------------------------------------------------

enum class ReadOutcome { Missing, Unreadable, Read };

ReadOutcome ReadWholeFile(const fs::path& path, std::string& text, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int failure = errno;
        if (failure == ENOENT || failure == ENOTDIR) return ReadOutcome::Missing;
        error = ErrorText(failure);
        return ReadOutcome::Unreadable;
    }
    char buffer[16384];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count == 0) break;
        if (count < 0) {
            if (errno == EINTR) continue;
            error = ErrorText(errno);
            ::close(fd);
            return ReadOutcome::Unreadable;
        }
        text.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(fd);
    return ReadOutcome::Read;
}

// Records the parser's own message for a document that failed to parse; builds nothing.
struct ParseErrorReader {
    using json = nlohmann::json;
    std::string message;

    bool null() { return true; }
    bool boolean(bool) { return true; }
    bool number_integer(json::number_integer_t) { return true; }
    bool number_unsigned(json::number_unsigned_t) { return true; }
    bool number_float(json::number_float_t, const json::string_t&) { return true; }
    bool string(json::string_t&) { return true; }
    bool binary(json::binary_t&) { return true; }
    bool start_object(std::size_t) { return true; }
    bool key(json::string_t&) { return true; }
    bool end_object() { return true; }
    bool start_array(std::size_t) { return true; }
    bool end_array() { return true; }
    bool parse_error(std::size_t, const std::string&, const json::exception& failure) {
        message = failure.what();
        return false;
    }
};

bool IntFromJson(const nlohmann::json& value, int& out) {
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
        out = static_cast<int>(number);
        return true;
    }
    if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) return false;
        out = static_cast<int>(number);
        return true;
    }
    return false;
}

// A float is any JSON number within float range (a hand-edited 1 is 1.0f), or one of the
// names written for the non-finite values.
bool FloatFromJson(const nlohmann::json& value, float& out) {
    if (value.is_number()) {
        const double number = value.get<double>();
        if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) return false;
        out = static_cast<float>(number);
        return true;
    }
    if (value.is_string()) {
        const auto& name = value.get_ref<const std::string&>();
        if (name == "NaN") out = std::numeric_limits<float>::quiet_NaN();
        else if (name == "Infinity") out = std::numeric_limits<float>::infinity();
        else if (name == "-Infinity") out = -std::numeric_limits<float>::infinity();
        else return false;
        return true;
    }
    return false;
}

// Fills `out` from a document, or says in `reason` why the document is not a store.
// Unknown top-level members are ignored, so a later version may add some.
bool Decode(const std::string& text, MemoryPreferences& out, std::string& reason) {
    using json = nlohmann::json;
    const json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
        ParseErrorReader errorReader;
        json::sax_parse(text, &errorReader);
        reason = "not JSON: " + errorReader.message;
        return false;
    }
    if (!doc.is_object()) {
        reason = "the document is not a JSON object";
        return false;
    }
    auto version = doc.find("version");
    int versionNumber = 0;
    if (version == doc.end() || !IntFromJson(*version, versionNumber) || versionNumber != kFormatVersion) {
        reason = "\"version\" is missing or not " + std::to_string(kFormatVersion);
        return false;
    }
    auto ints = doc.find("ints");
    if (ints != doc.end()) {
        if (!ints->is_object()) {
            reason = "\"ints\" is not an object";
            return false;
        }
        for (const auto& [key, value] : ints->items()) {
            int number = 0;
            if (!IntFromJson(value, number)) {
                reason = "the value of " + KeyText(key) + " in \"ints\" is not an int";
                return false;
            }
            out.SetInt(key, number);
        }
    }
    auto floats = doc.find("floats");
    if (floats != doc.end()) {
        if (!floats->is_object()) {
            reason = "\"floats\" is not an object";
            return false;
        }
        for (const auto& [key, value] : floats->items()) {
            float number = 0.0f;
            if (!FloatFromJson(value, number)) {
                reason = "the value of " + KeyText(key) + " in \"floats\" is not a float";
                return false;
            }
            if (out.HasKey(key)) {
                reason = KeyText(key) + " is in both \"ints\" and \"floats\"";
                return false;
            }
            out.SetFloat(key, number);
        }
    }
    return true;
}

// --- Writing ----------------------------------------------------------------------

nlohmann::ordered_json FloatToJson(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // float -> double is exact, and doubles are written in their shortest exact form.
    return static_cast<double>(value);
}

// The whole store as a document; keys that are not valid UTF-8 are left out and counted.
std::string Encode(const MemoryPreferences::EntryMap& entries, std::size_t& skipped) {
    using json = nlohmann::ordered_json;
    json ints = json::object();
    json floats = json::object();
    for (const auto& [key, value] : entries) {
        if (!IsValidUtf8(key)) {
            ++skipped;
            continue;
        }
        if (const int* number = std::get_if<int>(&value)) ints[key] = *number;
        else floats[key] = FloatToJson(std::get<float>(value));
    }
    json doc = json::object();
    doc["version"] = kFormatVersion;
    doc["ints"] = std::move(ints);
    doc["floats"] = std::move(floats);
    return doc.dump(2) + "\n";
}

// 0, or the errno of the failure. Never replaces an existing `to`.
int RenameNoReplace(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    const int failure = errno;
    if (failure != EINVAL && failure != ENOSYS) return failure;
    // The file system cannot refuse to replace; check first (racy, but only against
    // another process doing the same recovery at the same instant).
    struct stat existing {};
    if (::lstat(to.c_str(), &existing) == 0) return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

bool WriteAll(int fd, const std::string& text, int& failure) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t count = ::write(fd, text.data() + done, text.size() - done);
        if (count < 0) {
            if (errno == EINTR) continue;
            failure = errno;
            return false;
        }
        done += static_cast<std::size_t>(count);
    }
    return true;
}

fs::path TemporaryPath(const fs::path& folder) {
    // Unique among live writers: the pid tells processes apart, the counter stores in one.
    static std::atomic<unsigned> counter{0};
    return folder / (std::string(kFileName) + ".tmp-" + std::to_string(::getpid()) + "-" +
                     std::to_string(counter.fetch_add(1)));
}

}  // namespace

fs::path DefaultDataFolder() {
    if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome && fs::path(dataHome).is_absolute())
        return fs::path(dataHome) / "dorvel-hub";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "share" / "dorvel-hub";
    return fs::path(".") / "dorvel-hub-data";
}

FilePreferences::FilePreferences(fs::path folder, const Log* log)
    : folder_(folder.empty() ? fs::path(".") : std::move(folder)), log_(log ? *log : Log{}) {
    Load();
}

FilePreferences::~FilePreferences() {
    if (dirty_) Save();  // Save() logs its own failure; there is no one left to tell.
}

fs::path FilePreferences::FilePath() const {
    return folder_ / kFileName;
}

int FilePreferences::GetInt(const std::string& key, int fallback) const {
    return values_.GetInt(key, fallback);
}

float FilePreferences::GetFloat(const std::string& key, float fallback) const {
    return values_.GetFloat(key, fallback);
}

bool FilePreferences::HasKey(const std::string& key) const {
    return values_.HasKey(key);
}

void FilePreferences::SetInt(const std::string& key, int value) {
    if (Holds(values_, key, value)) return;
    values_.SetInt(key, value);
    dirty_ = true;
}

void FilePreferences::SetFloat(const std::string& key, float value) {
    if (Holds(values_, key, value)) return;
    values_.SetFloat(key, value);
    dirty_ = true;
}

void FilePreferences::DeleteKey(const std::string& key) {
    if (!values_.HasKey(key)) return;
    values_.DeleteKey(key);
    dirty_ = true;
}

bool FilePreferences::Save() {
    std::size_t skipped = 0;
    const std::string text = Encode(values_.Entries(), skipped);
    if (skipped > 0) {
        log_.Warning("Preferences: " + std::to_string(skipped) +
                     " key(s) that are not valid UTF-8 cannot be saved to " + Quoted(FilePath()) +
                     " and stay in memory only");
    }
    if (!WriteFile(text)) return false;
    // Whatever can be written is written; an unwritable key would only fail again.
    dirty_ = false;
    return skipped == 0;
}

void FilePreferences::Load() {
    std::string text;
    std::string error;
    switch (ReadWholeFile(FilePath(), text, error)) {
    case ReadOutcome::Missing: return;
    case ReadOutcome::Unreadable: MoveAside("unreadable: " + error); return;
    case ReadOutcome::Read: break;
    }
    MemoryPreferences loaded;
    std::string reason;
    if (!Decode(text, loaded, reason)) {
        MoveAside(reason);
        return;
    }
    values_ = std::move(loaded);
}

void FilePreferences::MoveAside(const std::string& reason) {
    const fs::path file = FilePath();
    const std::string start = "Preferences: " + Quoted(file) + " is damaged (" + reason + ")";
    for (int n = 0; n < kMaxAsideNames; ++n) {
        fs::path aside = file;
        aside += n == 0 ? std::string(".corrupt") : ".corrupt." + std::to_string(n);
        const int failure = RenameNoReplace(file, aside);
        if (failure == EEXIST) continue;
        if (failure == 0) {
            log_.Warning(start + "; moved it to " + Quoted(aside) + " and started with empty preferences");
        } else {
            log_.Warning(start + " and could not be moved to " + Quoted(aside) + ": " + ErrorText(failure) +
                         "; started with empty preferences");
        }
        return;
    }
    log_.Warning(start + " and every name for moving it aside is taken; started with empty preferences");
}

bool FilePreferences::WriteFile(const std::string& text) {
    const fs::path file = FilePath();
    auto fail = [&](const char* step, const fs::path& where, const std::string& error) {
        log_.Warning("Preferences: could not save " + Quoted(file) + ": " + step + " " + Quoted(where) +
                     " failed: " + error);
        return false;
    };

    std::error_code folderError;
    fs::create_directories(folder_, folderError);
    if (folderError) return fail("creating the folder", folder_, folderError.message());

    const fs::path temporary = TemporaryPath(folder_);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("creating", temporary, ErrorText(errno));

    int failure = 0;
    const char* step = "writing";
    bool written = WriteAll(fd, text, failure);
    if (written && ::fsync(fd) != 0) {
        step = "flushing";
        failure = errno;
        written = false;
    }
    if (::close(fd) != 0 && written) {
        step = "closing";
        failure = errno;
        written = false;
    }
    if (!written) {
        ::unlink(temporary.c_str());
        return fail(step, temporary, ErrorText(failure));
    }
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        failure = errno;
        ::unlink(temporary.c_str());
        return fail("renaming over", file, ErrorText(failure));
    }

    // The rename is only durable once the folder's entry is; the new file is in place
    // either way, so a failure here reports a save that may not survive a power loss.
    const int folderFd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) return fail("opening the folder", folder_, ErrorText(errno));
    failure = 0;
    if (::fsync(folderFd) != 0 && errno != EINVAL) failure = errno;  // EINVAL: folders cannot be synced here
    ::close(folderFd);
    if (failure != 0) return fail("flushing the folder", folder_, ErrorText(failure));
    return true;
}
