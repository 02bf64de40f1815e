#pragma once
// FilePreferences: the preferences store kept in <folder>/preferences.json.
//
//   DefaultDataFolder(name)  where this user's data folder for an app is
//   FilePreferences          load at construction; written by its own writer thread shortly
//                            after a change, on Save(), and at orderly shutdown
//
// File format: {"version":1,"ints":{"RemoveAds":1},"floats":{"MusicVolume":0.25}}.
// Floats are written with enough digits to read back bit for bit; the non-finite ones,
// which JSON has no number for, are written as the strings "NaN", "Infinity", "-Infinity".
//
// Durability: every write puts the whole store in a temporary file in the same folder,
// fsyncs it, renames it over preferences.json and fsyncs the folder, so a crash at any
// point leaves either the old file or the new one, never a mix. Writes never overlap, and
// a write never puts older values over newer ones. Temporary files of writers that are no
// longer running (a killed process) are removed at the next construction; nothing else in
// the folder is touched.
//
// Limits: a file larger than kMaxFileBytes is never read, and a store whose document would
// be larger is never written (the next start could not read it).

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "backends/MemoryPreferences.h"
#include "platform/scene/Log.h"
#include "platform/services/Preferences.h"

// $XDG_DATA_HOME/<appFolderName> when XDG_DATA_HOME is set and absolute, else
// $HOME/.local/share/<appFolderName> when HOME is set, else ./<appFolderName>-data.
// `appFolderName` is one non-empty folder name chosen by the app.
[[nodiscard]] std::filesystem::path DefaultDataFolder(std::string_view appFolderName);

// Created by the host (or a test) for one data folder and destroyed by it; destroying it
// stops its writer thread and saves unsaved changes. Two live stores on one folder
// overwrite each other's saves. Its members are called from one thread (the main thread);
// only the store's own writer thread runs beside it.
class FilePreferences final : public Preferences {
public:
    // The largest preferences file read or written: 1 MiB.
    static constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;
    // How long after the first unsaved change the writer thread writes the file; changes
    // made meanwhile go into the same write.
    static constexpr int kWriteDelayMilliseconds = 500;

    // Loads <folder>/preferences.json. A missing file or folder reads as empty, silently.
    // A file that cannot be read, is not a regular file (a folder, a named pipe, a device;
    // a symbolic link counts as what it points to), is larger than kMaxFileBytes or is
    // damaged is moved aside to preferences.json.corrupt (or .corrupt.1, .corrupt.2, ...,
    // never over an earlier one), a warning names both paths and the reason, and the store
    // reads as empty. Never blocks on what it finds there. `log` is copied; its sink must
    // outlive the store and is only written from the caller's thread. Without a log,
    // warnings are dropped.
    explicit FilePreferences(std::filesystem::path folder, const Log* log = nullptr);
    // Stops the writer thread, then saves when there are unsaved changes; a failure there
    // is only logged.
    ~FilePreferences() override;

    FilePreferences(const FilePreferences&) = delete;
    FilePreferences& operator=(const FilePreferences&) = delete;

    // Queries: see Preferences. Never wait for the disk.
    [[nodiscard]] int GetInt(const std::string& key, int fallback = 0) const override;
    [[nodiscard]] float GetFloat(const std::string& key, float fallback = 0.0f) const override;
    [[nodiscard]] bool HasKey(const std::string& key) const override;

    // Changes: visible at once and written by the writer thread within kWriteDelayMilliseconds
    // (plus the time of the write). A change that leaves the stored value as it was is no
    // change. Never wait for the disk. A failed background write is logged at the next call
    // into the store (the log is not written from the writer thread) and retried at the next
    // change, Save() or destruction.
    void SetInt(const std::string& key, int value) override;
    void SetFloat(const std::string& key, float value) override;
    void DeleteKey(const std::string& key) override;

    // Replaces the file with the whole store now, waiting for a background write in
    // progress. On failure logs a warning with the reason, removes the temporary file,
    // leaves the old file as it was and returns false. Keys that are not valid UTF-8 cannot
    // be written: they are left out with a warning, the rest is saved, and the result is
    // false.
    [[nodiscard]] bool Save() override;

    // Where the store lives, whether memory holds changes the file does not, and how many
    // times the file was written (by Save(), the writer thread or destruction).
    [[nodiscard]] const std::filesystem::path& Folder() const { return folder_; }
    [[nodiscard]] std::filesystem::path FilePath() const;
    [[nodiscard]] bool HasUnsavedChanges() const;
    [[nodiscard]] std::uint64_t FileWrites() const;

private:
    void Load();
    void RemoveLeftoverTemporaryFiles() const;
    void MoveAside(const std::string& reason);
    // Records a change made under `mutex_` and wakes the writer; called with `mutex_` held.
    void Changed();
    void StartWriterLocked();
    void WriterLoop();
    // Writes the newest values unless `onlyWhenUnsaved` and the file already holds them.
    // Warnings go to `warnings`. Holds `writeMutex_` for the whole write.
    [[nodiscard]] bool WriteNewest(bool onlyWhenUnsaved, std::vector<std::string>& warnings);
    // Runs `body` under `mutex_`, then logs the writer thread's warnings on this thread.
    template <class Body>
    void Locked(Body&& body) const;

    std::filesystem::path folder_;
    Log log_;

    // Guards the members from here to lastBackgroundWarning_; never held during disk I/O.
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    MemoryPreferences values_;
    std::uint64_t changes_ = 0;      // changes made since construction
    std::uint64_t savedChanges_ = 0; // `changes_` at the snapshot the file holds
    std::uint64_t fileWrites_ = 0;
    bool writeScheduled_ = false;
    std::chrono::steady_clock::time_point writeDue_;
    bool stopping_ = false;
    bool writerFailed_ = false; // the thread could not be started: only Save() and destruction write
    mutable std::vector<std::string> backgroundWarnings_;
    std::string lastBackgroundWarning_; // not queued twice in a row

    // One write at a time, snapshot to rename, so an older snapshot never lands last.
    std::mutex writeMutex_;
    std::thread writer_;
};
