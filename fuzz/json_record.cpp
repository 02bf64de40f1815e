// Fuzzes ReadJson on a record with every field type: scalars, a nested record, lists of
// scalars, of records and of lists. Aborts when the reader breaks its contract.

#include "platform/services/Json.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Link {
    std::string label;
    std::string url = "http://127.0.0.1/";
    int weight = 1;
    bool visible = true;
    std::vector<std::string> tags;

    static constexpr auto JsonFields() {
        return std::tuple{JsonField{"label", &Link::label}, JsonField{"url", &Link::url},
                          JsonField{"weight", &Link::weight}, JsonField{"visible", &Link::visible},
                          JsonField{"tags", &Link::tags}};
    }
    bool operator==(const Link&) const = default;
};

struct Panel {
    std::string title = "untitled";
    int version = 3;
    float volume = 0.5f;
    double ratio = 1.25;
    bool enabled = false;
    Link main;
    std::vector<Link> links = {Link{}};
    std::vector<std::vector<int>> grid;
    std::vector<double> weights = {1.0, 2.0};
    std::vector<bool> flags;

    static constexpr auto JsonFields() {
        return std::tuple{JsonField{"title", &Panel::title},     JsonField{"version", &Panel::version},
                          JsonField{"volume", &Panel::volume},   JsonField{"ratio", &Panel::ratio},
                          JsonField{"enabled", &Panel::enabled}, JsonField{"main", &Panel::main},
                          JsonField{"links", &Panel::links},     JsonField{"grid", &Panel::grid},
                          JsonField{"weights", &Panel::weights}, JsonField{"flags", &Panel::flags}};
    }
    bool operator==(const Panel&) const = default;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const Panel defaults;
    Panel panel;
    const JsonReadResult result = ReadJson(text, panel);
    // An error text exactly when the read fails, and a failed read changes nothing.
    if (result.ok != result.error.empty()) std::abort();
    if (!result.ok && !(panel == defaults)) std::abort();
    if (result.ok) {
        // Reading the same document again over its own result changes nothing either.
        Panel again = panel;
        if (!ReadJson(text, again).ok || !(again == panel)) std::abort();
    }
    return 0;
}
