/*
 * Keeps one typed value per key in a map; a setter replaces value and type together, and a getter
 * answers only for the type last set.
 */
#include "backends/MemoryPreferences.h"

int MemoryPreferences::GetInt(const std::string& key, int fallback) const {
    auto found = entries_.find(key);
    if (found == entries_.end()) return fallback;
    // Types are not converted: after SetFloat("a", 2.0f), GetInt("a", 7) returns 7, although
    // HasKey("a") is true.
    const int* value = std::get_if<int>(&found->second);
    return value ? *value : fallback;
}

float MemoryPreferences::GetFloat(const std::string& key, float fallback) const {
    auto found = entries_.find(key);
    if (found == entries_.end()) return fallback;
    const float* value = std::get_if<float>(&found->second);
    return value ? *value : fallback;
}

bool MemoryPreferences::HasKey(const std::string& key) const {
    return entries_.contains(key);
}

void MemoryPreferences::SetInt(const std::string& key, int value) {
    entries_.insert_or_assign(key, Value{value});
}

void MemoryPreferences::SetFloat(const std::string& key, float value) {
    entries_.insert_or_assign(key, Value{value});
}

void MemoryPreferences::DeleteKey(const std::string& key) {
    // Erasing an absent key does nothing.
    entries_.erase(key);
}

bool MemoryPreferences::Save() {
    ++saveCount_;
    return true;
}
