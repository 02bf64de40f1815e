#pragma once
// Preferences: the persistent key-value store of ints and floats.
//
// Values set are visible at once to every reader; they reach storage on Save(), and a
// backend may write them on its own besides (the file store does shortly after each
// change and at orderly shutdown). An int and a float under the same key are one entry:
// the last Set decides its type, and a Get of the other type returns the caller's
// default, as the stored value is not of that kind.

#include <string>

class Preferences {
public:
    virtual ~Preferences() = default;

    // Queries: the stored value, or `fallback` when the key is absent or of the other type.
    [[nodiscard]] virtual int GetInt(const std::string& key, int fallback = 0) const = 0;
    [[nodiscard]] virtual float GetFloat(const std::string& key, float fallback = 0.0f) const = 0;
    [[nodiscard]] virtual bool HasKey(const std::string& key) const = 0;

    // Changes: visible at once; stored by Save() at the latest.
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    virtual void DeleteKey(const std::string& key) = 0;

    // Writes every value to storage now. Returns false (and keeps the values) when it could not.
    [[nodiscard]] virtual bool Save() = 0;
};
