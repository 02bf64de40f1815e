/*
 * Holds two process-wide tables, each built on first use: the registry that numbers property
 * names, and the list of built-in shaders. Building the shader table calls PropertyToID for its
 * properties, so it fills the registry as it goes. The registry can grow at any time and is
 * guarded by a mutex; the shader table is const once built and is read without a lock.
 */
#include "platform/render/Shader.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace {

// Names to ids, for the whole process. Ids count up from 1 in the order names are first asked.
struct PropertyRegistry {
    std::mutex mutex;
    std::unordered_map<std::string, int> ids;
    // Grows together with `ids`; entries are never removed or reordered, or ids already handed out
    // would change meaning.
    std::vector<std::string> names; // names[id - 1]
};

PropertyRegistry& Registry() {
    static PropertyRegistry registry;
    return registry;
}

} // namespace

struct Shader::Table {
    // Each shader has its own allocation, so the pointers in `all` stay valid when this vector
    // grows.
    std::vector<std::unique_ptr<Shader>> owned;
    std::vector<const Shader*> all;

    Table() {
        const Color white = Color::White();
        const Color black = Color::Black();
        auto add = [this](const char* name, std::initializer_list<std::pair<const char*, Color>> colors) {
            std::vector<ColorProperty> list;
            // If no name was asked for earlier, "_BaseColor" gets 1 and "_EmissionColor" 2 from
            // the first shader, then "_Color" gets 3 from the second, which reuses 1 and 2.
            for (const auto& [property, value] : colors) list.push_back({PropertyToID(property), property, value});
            // The constructor is private, so std::make_unique could not call it; this nested type
            // can.
            owned.push_back(std::unique_ptr<Shader>(new Shader(name, std::move(list))));
            all.push_back(owned.back().get());
        };
        add("Pipeline/Lit", {{"_BaseColor", white}, {"_EmissionColor", black}});
        add("Pipeline/SimpleLit", {{"_BaseColor", white}, {"_Color", white}, {"_EmissionColor", black}});
        add("Pipeline/Unlit", {{"_BaseColor", white}});
        add("Pipeline/Particles/Unlit", {{"_BaseColor", white}, {"_EmissionColor", black}});
        add("Legacy/Diffuse", {{"_Color", white}});
        add("Legacy/Standard", {{"_Color", white}, {"_EmissionColor", black}});
        add("Legacy/UnlitTexture", {});
        add("Sprites/Default", {{"_Color", white}});
    }

    static const Table& Get() {
        static const Table table;
        return table;
    }
};

Shader::Shader(std::string name, std::vector<ColorProperty> colors) : name_(std::move(name)), colors_(std::move(colors)) {}

const Shader* Shader::Find(std::string_view name) {
    for (const Shader* s : Table::Get().all) {
        if (s->name_ == name) return s;
    }
    return nullptr;
}

const std::vector<const Shader*>& Shader::BuiltIns() { return Table::Get().all; }

int Shader::PropertyToID(std::string_view name) {
    PropertyRegistry& r = Registry();
    std::lock_guard lock(r.mutex);
    std::string key(name);
    auto it = r.ids.find(key);
    if (it != r.ids.end()) return it->second;
    // The name goes in first, so the new size is its id: the third name is stored at index 2 and
    // gets 3.
    r.names.push_back(key);
    const int id = static_cast<int>(r.names.size());
    r.ids.emplace(std::move(key), id);
    return id;
}

std::string Shader::PropertyName(int id) {
    PropertyRegistry& r = Registry();
    std::lock_guard lock(r.mutex);
    if (id < 1 || id > static_cast<int>(r.names.size())) return {};
    // Returned as a copy made under the lock; a reference could dangle once another thread adds a
    // name and the vector moves.
    return r.names[static_cast<std::size_t>(id - 1)];
}

bool Shader::HasProperty(int id) const {
    return std::any_of(colors_.begin(), colors_.end(), [id](const ColorProperty& p) { return p.id == id; });
}
