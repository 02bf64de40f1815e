#include "backends/FilePreferences.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string_view>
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

enum class ReadOutcome { Missing, Refused, Read };

const char* KindName(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "of an unknown kind";
}

// Whether a file of this kind and size may be read; else says why not in `reason`.
bool Readable(const struct stat& info, std::string& reason) {
    if (!S_ISREG(info.st_mode)) {
        reason = std::string("not a regular file: ") + KindName(info.st_mode);
        return false;
    }
    if (static_cast<std::uintmax_t>(info.st_size) > FilePreferences::kMaxFileBytes) {
        reason = "larger than " + std::to_string(FilePreferences::kMaxFileBytes) + " bytes";
        return false;
    }
    return true;
}

// Reads at most kMaxFileBytes + 1 bytes, and opens nothing that is not a regular file, so
// a named pipe or a device in its place can neither block nor flood the reader.
ReadOutcome ReadPreferencesFile(const fs::path& path, std::string& text, std::string& reason) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        const int failure = errno;
        if (failure == ENOENT || failure == ENOTDIR) return ReadOutcome::Missing;
        reason = "unreadable: " + ErrorText(failure);
        return ReadOutcome::Refused;
    }
    if (!Readable(info, reason)) return ReadOutcome::Refused;

    // O_NONBLOCK: the file may have been swapped for a named pipe since the stat.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        const int failure = errno;
        if (failure == ENOENT || failure == ENOTDIR) return ReadOutcome::Missing;
        reason = "unreadable: " + ErrorText(failure);
        return ReadOutcome::Refused;
    }
    if (::fstat(fd, &info) != 0) {
        reason = "unreadable: " + ErrorText(errno);
        ::close(fd);
        return ReadOutcome::Refused;
    }
    if (!Readable(info, reason)) {
        ::close(fd);
        return ReadOutcome::Refused;
    }
    text.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[16384];
    while (text.size() <= FilePreferences::kMaxFileBytes) {
        const std::size_t wanted = std::min(sizeof buffer, FilePreferences::kMaxFileBytes + 1 - text.size());
        const ssize_t count = ::read(fd, buffer, wanted);
        if (count == 0) break;
        if (count < 0) {
            if (errno == EINTR) continue;
            reason = "unreadable: " + ErrorText(errno);
            ::close(fd);
            return ReadOutcome::Refused;
        }
        text.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(fd);
    if (text.size() > FilePreferences::kMaxFileBytes) {  // it grew after the fstat
        reason = "larger than " + std::to_string(FilePreferences::kMaxFileBytes) + " bytes";
        return ReadOutcome::Refused;
    }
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

nlohmann::json FloatToJson(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // float -> double is exact, and doubles are written in their shortest exact form.
    return static_cast<double>(value);
}

// Appends `text`, valid UTF-8, as a JSON string: quotes, backslashes and control
// characters escaped, everything else as it is.
void AppendJsonString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (const char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                out += "\\u00";
                out += kHex[(c >> 4) & 0xF];
                out += kHex[c & 0xF];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

// The whole store as a document, built as text in one pass (linear in the number of
// keys); keys that are not valid UTF-8 are left out and counted.
std::string Encode(const MemoryPreferences::EntryMap& entries, std::size_t& skipped) {
    std::string ints;
    std::string floats;
    for (const auto& [key, value] : entries) {
        if (!IsValidUtf8(key)) {
            ++skipped;
            continue;
        }
        const int* number = std::get_if<int>(&value);
        std::string& out = number ? ints : floats;
        if (!out.empty()) out += ',';
        AppendJsonString(out, key);
        out += ':';
        if (number) out += std::to_string(*number);
        else out += FloatToJson(std::get<float>(value)).dump();
    }
    std::string doc;
    doc.reserve(ints.size() + floats.size() + 48);
    doc += "{\"version\":";
    doc += std::to_string(kFormatVersion);
    doc += ",\"ints\":{";
    doc += ints;
    doc += "},\"floats\":{";
    doc += floats;
    doc += "}}\n";
    return doc;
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

// Temporary files are named <file>.tmp-<pid>-<n>: the pid tells processes apart, the
// counter stores in one process.
constexpr std::string_view kTemporaryInfix = ".tmp-";

fs::path TemporaryPath(const fs::path& folder) {
    static std::atomic<unsigned> counter{0};
    return folder / (std::string(kFileName) + std::string(kTemporaryInfix) + std::to_string(::getpid()) + "-" +
                     std::to_string(counter.fetch_add(1)));
}

bool AllDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The pid in a name TemporaryPath() makes, or 0 for any other name.
pid_t TemporaryFileOwner(std::string_view name) {
    const std::string prefix = std::string(kFileName) + std::string(kTemporaryInfix);
    if (!name.starts_with(prefix)) return 0;
    name.remove_prefix(prefix.size());
    const auto dash = name.find('-');
    if (dash == std::string_view::npos) return 0;
    const std::string_view pidText = name.substr(0, dash);
    if (!AllDigits(pidText) || !AllDigits(name.substr(dash + 1))) return 0;
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(pidText.data(), pidText.data() + pidText.size(), pid);
    if (error != std::errc() || end != pidText.data() + pidText.size()) return 0;
    return pid;
}

bool ProcessIsAlive(pid_t pid) {
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

// Writes `text` as the file, durably; the warning for a failure, or "" when it is in place.
std::string WriteDocument(const fs::path& folder, const fs::path& file, const std::string& text) {
    auto fail = [&](const char* step, const fs::path& where, const std::string& error) {
        return "Preferences: could not save " + Quoted(file) + ": " + step + " " + Quoted(where) +
               " failed: " + error;
    };

    std::error_code folderError;
    fs::create_directories(folder, folderError);
    if (folderError) return fail("creating the folder", folder, folderError.message());

    const fs::path temporary = TemporaryPath(folder);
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
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) return fail("opening the folder", folder, ErrorText(errno));
    failure = 0;
    if (::fsync(folderFd) != 0 && errno != EINVAL) failure = errno;  // EINVAL: folders cannot be synced here
    ::close(folderFd);
    if (failure != 0) return fail("flushing the folder", folder, ErrorText(failure));
    return {};
}

}  // namespace

fs::path DefaultDataFolder(std::string_view appFolderName) {
    const std::string name(appFolderName);
    if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome && fs::path(dataHome).is_absolute())
        return fs::path(dataHome) / name;
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "share" / name;
    return fs::path(".") / (name + "-data");
}

FilePreferences::FilePreferences(fs::path folder, const Log* log)
    : folder_(folder.empty() ? fs::path(".") : std::move(folder)), log_(log ? *log : Log{}) {
    RemoveLeftoverTemporaryFiles();
    Load();
}

FilePreferences::~FilePreferences() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (writer_.joinable()) writer_.join();
    Locked([] {});  // the writer thread's warnings first
    std::vector<std::string> warnings;
    (void)WriteNewest(/*onlyWhenUnsaved=*/true, warnings);  // only logged: no one is left to tell
    for (const std::string& warning : warnings) log_.Warning(warning);
}

fs::path FilePreferences::FilePath() const {
    return folder_ / kFileName;
}

bool FilePreferences::HasUnsavedChanges() const {
    std::lock_guard lock(mutex_);
    return changes_ != savedChanges_;
}

std::uint64_t FilePreferences::FileWrites() const {
    std::lock_guard lock(mutex_);
    return fileWrites_;
}

template <class Body>
void FilePreferences::Locked(Body&& body) const {
    std::vector<std::string> warnings;
    {
        std::lock_guard lock(mutex_);
        body();
        warnings.swap(backgroundWarnings_);
    }
    for (const std::string& warning : warnings) log_.Warning(warning);
}

int FilePreferences::GetInt(const std::string& key, int fallback) const {
    int value = fallback;
    Locked([&] { value = values_.GetInt(key, fallback); });
    return value;
}

float FilePreferences::GetFloat(const std::string& key, float fallback) const {
    float value = fallback;
    Locked([&] { value = values_.GetFloat(key, fallback); });
    return value;
}

bool FilePreferences::HasKey(const std::string& key) const {
    bool found = false;
    Locked([&] { found = values_.HasKey(key); });
    return found;
}

void FilePreferences::SetInt(const std::string& key, int value) {
    Locked([&] {
        if (Holds(values_, key, value)) return;
        values_.SetInt(key, value);
        Changed();
    });
}

void FilePreferences::SetFloat(const std::string& key, float value) {
    Locked([&] {
        if (Holds(values_, key, value)) return;
        values_.SetFloat(key, value);
        Changed();
    });
}

void FilePreferences::DeleteKey(const std::string& key) {
    Locked([&] {
        if (!values_.HasKey(key)) return;
        values_.DeleteKey(key);
        Changed();
    });
}

bool FilePreferences::Save() {
    Locked([] {});  // the writer thread's warnings first
    std::vector<std::string> warnings;
    const bool saved = WriteNewest(/*onlyWhenUnsaved=*/false, warnings);
    for (const std::string& warning : warnings) log_.Warning(warning);
    return saved;
}

void FilePreferences::Changed() {
    ++changes_;
    if (writeScheduled_) return;
    writeScheduled_ = true;
    writeDue_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWriteDelayMilliseconds);
    if (!writer_.joinable() && !writerFailed_) StartWriterLocked();
    wake_.notify_one();
}

void FilePreferences::StartWriterLocked() {
    try {
        writer_ = std::thread([this] { WriterLoop(); });
    } catch (const std::system_error& failure) {
        writerFailed_ = true;
        backgroundWarnings_.push_back("Preferences: cannot start the writer of " + Quoted(FilePath()) + ": " +
                                      failure.what() + "; changes are only written by a save and at shutdown");
    }
}

void FilePreferences::WriterLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || writeScheduled_; });
        if (stopping_) return;
        if (wake_.wait_until(lock, writeDue_, [this] { return stopping_; })) return;
        // Changes from here on schedule the next write.
        writeScheduled_ = false;
        lock.unlock();
        std::vector<std::string> warnings;
        try {
            // A failure is retried at the next change, Save() or destruction.
            (void)WriteNewest(/*onlyWhenUnsaved=*/true, warnings);
        } catch (const std::exception& failure) {
            warnings.push_back("Preferences: could not save " + Quoted(FilePath()) + ": " + failure.what());
        }
        lock.lock();
        if (warnings.empty()) lastBackgroundWarning_.clear();
        for (std::string& warning : warnings) {
            // A store that keeps failing the same way says so once, not once a write.
            if (warning == lastBackgroundWarning_) continue;
            lastBackgroundWarning_ = warning;
            backgroundWarnings_.push_back(std::move(warning));
        }
    }
}

bool FilePreferences::WriteNewest(bool onlyWhenUnsaved, std::vector<std::string>& warnings) {
    std::lock_guard writing(writeMutex_);
    std::uint64_t snapshotAt = 0;
    std::size_t skipped = 0;
    std::string text;
    {
        MemoryPreferences::EntryMap snapshot;
        {
            std::lock_guard lock(mutex_);
            if (onlyWhenUnsaved && changes_ == savedChanges_) return true;
            snapshot = values_.Entries();
            snapshotAt = changes_;
        }
        text = Encode(snapshot, skipped);
    }
    if (skipped > 0) {
        warnings.push_back("Preferences: " + std::to_string(skipped) +
                           " key(s) that are not valid UTF-8 cannot be saved to " + Quoted(FilePath()) +
                           " and stay in memory only");
    }
    if (text.size() > kMaxFileBytes) {
        warnings.push_back("Preferences: could not save " + Quoted(FilePath()) +
                           ": the store is larger than the " + std::to_string(kMaxFileBytes) +
                           " bytes that are read back; the file is left as it was");
        return false;
    }
    std::string failure = WriteDocument(folder_, FilePath(), text);
    if (!failure.empty()) {
        warnings.push_back(std::move(failure));
        return false;
    }
    // Whatever can be written is written; an unwritable key would only fail again.
    std::lock_guard lock(mutex_);
    savedChanges_ = snapshotAt;
    ++fileWrites_;
    return skipped == 0;
}

void FilePreferences::RemoveLeftoverTemporaryFiles() const {
    std::error_code error;
    fs::directory_iterator entry(folder_, error);
    for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        const pid_t owner = TemporaryFileOwner(name);
        // A live owner (this process included) may be about to rename its file.
        if (owner <= 0 || owner == ::getpid() || ProcessIsAlive(owner)) continue;
        struct stat info {};
        if (::lstat(entry->path().c_str(), &info) == 0 && S_ISREG(info.st_mode)) ::unlink(entry->path().c_str());
    }
}

void FilePreferences::Load() {
    std::string text;
    std::string reason;
    switch (ReadPreferencesFile(FilePath(), text, reason)) {
    case ReadOutcome::Missing: return;
    case ReadOutcome::Refused: MoveAside(reason); return;
    case ReadOutcome::Read: break;
    }
    MemoryPreferences loaded;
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
