#pragma once
// MemoryPreferences: the preferences store held in memory only, for tests and simulated runs.

#include <map>
#include <string>
#include <variant>

#include "platform/services/Preferences.h"

// Created by a test or the host and destroyed by it; its values die with it.
class MemoryPreferences : public Preferences {
public:
    // One stored value: its alternative is the type of the last Set.
    using Value = std::variant<int, float>;
    using EntryMap = std::map<std::string, Value>;

    // Queries: see Preferences.
    [[nodiscard]] int GetInt(const std::string& key, int fallback = 0) const override;
    [[nodiscard]] float GetFloat(const std::string& key, float fallback = 0.0f) const override;
    [[nodiscard]] bool HasKey(const std::string& key) const override;

    // Changes: visible at once; there is no storage behind them.
    void SetInt(const std::string& key, int value) override;
    void SetFloat(const std::string& key, float value) override;
    void DeleteKey(const std::string& key) override;

    // Always succeeds and only counts the call.
    [[nodiscard]] bool Save() override;

    // Inspection: how many times Save() was called, and every entry in key order.
    [[nodiscard]] int SaveCount() const { return saveCount_; }
    [[nodiscard]] const EntryMap& Entries() const { return entries_; }

private:
    EntryMap entries_;
    int saveCount_ = 0;
};
