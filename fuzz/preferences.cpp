// Fuzzes FilePreferences' loading: the input is written as preferences.json into a fresh
// folder under $TMPDIR and loaded. A file that loads without a warning must save and load
// back to the same values. Aborts when that fails.

#include "backends/FilePreferences.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace fs = std::filesystem;

namespace {

// Keys of the seeds, so mutated documents keep hitting stored values.
constexpr const char* kKeys[] = {"RemoveAds", "MusicVolume", "SoundVolume", "Coins", "a", ""};

struct CountingSink final : LogSink {
    int lines = 0;
    void Write(LogLevel, std::string_view) override { ++lines; }
};

const fs::path& Folder() {
    static const fs::path folder = [] {
        std::string pattern = (fs::temp_directory_path() / "dorvel-fuzz-preferences-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        return fs::path(pattern);
    }();
    return folder;
}

void Reset(const fs::path& folder, const std::uint8_t* data, std::size_t size) {
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
    std::ofstream file(folder / "preferences.json", std::ios::binary);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!file) std::abort();
}

bool SameFloat(float a, float b) {
    return (std::isnan(a) && std::isnan(b)) || std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

bool SameValues(const Preferences& a, const Preferences& b) {
    for (const char* key : kKeys) {
        if (a.HasKey(key) != b.HasKey(key) || a.GetInt(key, -7) != b.GetInt(key, -7) ||
            !SameFloat(a.GetFloat(key, -7.5f), b.GetFloat(key, -7.5f)))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path& folder = Folder();
    Reset(folder, data, size);
    CountingSink sink;
    const Log log(&sink);
    FilePreferences loaded(folder, &log);
    if (sink.lines != 0) return 0; // damaged: moved aside, read as empty
    if (!loaded.Save()) std::abort();
    FilePreferences reloaded(folder, &log);
    if (sink.lines != 0 || !SameValues(loaded, reloaded)) std::abort();
    return 0;
}
