#pragma once
// FilePreferences: the preferences store kept in <folder>/preferences.json.
//
//   DefaultDataFolder()   where this user's data folder is
//   FilePreferences       load at construction, Save() on request, save at orderly shutdown
//
// File format: {"version":1,"ints":{"RemoveAds":1},"floats":{"MusicVolume":0.25}}.
// Floats are written with enough digits to read back bit for bit; the non-finite ones,
// which JSON has no number for, are written as the strings "NaN", "Infinity", "-Infinity".
//
// Durability: Save() writes the whole store to a temporary file in the same folder,
// fsyncs it, renames it over preferences.json and fsyncs the folder, so a crash at any
// point leaves either the old file or the new one, never a mix.

#include <filesystem>
#include <string>

#include "backends/MemoryPreferences.h"
#include "platform/scene/Log.h"
#include "platform/services/Preferences.h"

// $XDG_DATA_HOME/dorvel-hub when XDG_DATA_HOME is set and absolute,
// else $HOME/.local/share/dorvel-hub when HOME is set, else ./dorvel-hub-data.
[[nodiscard]] std::filesystem::path DefaultDataFolder();

// Created by the host (or a test) for one data folder and destroyed by it; destroying
// it saves unsaved changes. Two live stores on one folder overwrite each other's saves.
class FilePreferences final : public Preferences {
public:
    // Loads <folder>/preferences.json. A missing file or folder reads as empty, silently.
    // An unreadable or damaged file is moved aside to preferences.json.corrupt (or
    // .corrupt.1, .corrupt.2, ..., never over an earlier one), a warning names both paths
    // and the reason, and the store reads as empty. `log` is copied; its sink must
    // outlive the store. Without a log, warnings are dropped.
    explicit FilePreferences(std::filesystem::path folder, const Log* log = nullptr);
    // Saves when there are unsaved changes; a failure there is only logged.
    ~FilePreferences() override;

    FilePreferences(const FilePreferences&) = delete;
    FilePreferences& operator=(const FilePreferences&) = delete;

    // Queries: see Preferences.
    [[nodiscard]] int GetInt(const std::string& key, int fallback = 0) const override;
    [[nodiscard]] float GetFloat(const std::string& key, float fallback = 0.0f) const override;
    [[nodiscard]] bool HasKey(const std::string& key) const override;

    // Changes: held in memory until Save() or destruction.
    void SetInt(const std::string& key, int value) override;
    void SetFloat(const std::string& key, float value) override;
    void DeleteKey(const std::string& key) override;

    // Replaces the file with the whole store. On failure logs a warning with the OS error,
    // removes the temporary file, leaves the old file as it was and returns false.
    // Keys that are not valid UTF-8 cannot be written: they are left out with a warning,
    // the rest is saved, and the result is false.
    bool Save() override;

    // Where the store lives, and whether memory holds changes the file does not.
    [[nodiscard]] const std::filesystem::path& Folder() const { return folder_; }
    [[nodiscard]] std::filesystem::path FilePath() const;
    [[nodiscard]] bool HasUnsavedChanges() const { return dirty_; }

private:
    void Load();
    void MoveAside(const std::string& reason);
    [[nodiscard]] bool WriteFile(const std::string& text);

    std::filesystem::path folder_;
    Log log_;
    MemoryPreferences values_;
    bool dirty_ = false;
};
