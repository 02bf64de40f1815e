/*
 * Shows fields as text and writes text back into them. Each operation builds a fresh Inspection
 * and lets the target's OnInspect fill it with entries, whose closures hold references to the
 * target's own fields. Rows then calls the getters, while Set finds an entry by name and calls its
 * setter. Those references are valid only while the target lives, so an Inspection stays local to
 * one call.
 */
#include "platform/scene/Inspector.h"

#include "platform/scene/Asset.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <climits>
#include <cstdlib>

namespace {

std::string Number(float v) {
    char buf[32];
    // %g drops trailing zeros and float noise: 0.1f gives "0.1", not "0.100000001".
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

// Reads `count` floats separated by commas or blanks, optionally in parentheses.
bool ReadFloats(const std::string& text, float* out, int count) {
    std::string s;
    // Brackets and commas become blanks, which strtof skips before a number. With count 3, "(1, 2,
    // 3)" and "1 2 3" therefore read the same.
    for (char c : text) s += (c == '(' || c == ')' || c == ',') ? ' ' : c;
    const char* p = s.c_str();
    for (int i = 0; i < count; ++i) {
        char* end = nullptr;
        // strtof sets errno on a range error but never clears it, so an old ERANGE would refuse a
        // good number.
        errno = 0;
        const float v = std::strtof(p, &end);
        // end == p means no number was found, as when "1, 2" is read with count 3. strtof also
        // accepts "inf" and "nan", which isfinite refuses.
        if (end == p || errno == ERANGE || !std::isfinite(v)) return false;
        out[i] = v;
        p = end;
    }
    while (*p == ' ' || *p == '\t') ++p;
    // Anything left over refuses the text, so "1 2 3" fails for a two-part vector.
    return *p == '\0';
}

} // namespace

void Inspection::Add(const char* name, const char* type, std::function<std::string()> get,
                     std::function<bool(const std::string&)> set) {
    Entry e;
    // The heading is copied into the row, so a later Heading call leaves earlier rows as they are.
    e.row.heading = heading_;
    e.row.name = name;
    e.row.type = type;
    // A nullptr setter makes an empty function, which converts to false here and makes Set refuse
    // the field.
    e.row.settable = static_cast<bool>(set);
    e.get = std::move(get);
    e.set = std::move(set);
    entries_.push_back(std::move(e));
}

void Inspection::AddShown(const char* name, const char* type, std::string value) {
    // The text is captured by value: it is fixed when OnInspect runs, unlike the getters that read
    // their field later.
    Add(name, type, [value] { return value; }, nullptr);
}

void Inspection::Field(const char* name, bool& v) {
    Add(name, "bool", [&v] { return std::string(v ? "True" : "False"); }, [&v](const std::string& t) {
        // Matching is case-sensitive: "True", which the getter writes, reads back, but "TRUE" is
        // refused.
        if (t == "true" || t == "True" || t == "1") {
            v = true;
        } else if (t == "false" || t == "False" || t == "0") {
            v = false;
        } else {
            return false;
        }
        return true;
    });
}

void Inspection::Field(const char* name, int& v) {
    Add(name, "int", [&v] { return std::to_string(v); }, [&v](const std::string& t) {
        char* end = nullptr;
        errno = 0;
        const long n = std::strtol(t.c_str(), &end, 10);
        // Empty text needs its own test, because strtol then stops at the terminator just as after
        // a full number. "12a" stops at 'a' and is refused. The INT limits matter where long is
        // wider than int: 3000000000 fits such a long but not an int.
        if (t.empty() || *end != '\0' || errno == ERANGE || n < INT_MIN || n > INT_MAX) return false;
        v = static_cast<int>(n);
        return true;
    });
}

void Inspection::Field(const char* name, float& v) {
    Add(name, "float", [&v] { return Number(v); }, [&v](const std::string& t) { return ReadFloats(t, &v, 1); });
}

void Inspection::Field(const char* name, std::string& v) {
    Add(name, "string", [&v] { return v; }, [&v](const std::string& t) {
        v = t;
        return true;
    });
}

void Inspection::Field(const char* name, Color& v) {
    Add(name, "colour",
        [&v] { return "(" + Number(v.r) + ", " + Number(v.g) + ", " + Number(v.b) + ", " + Number(v.a) + ")"; },
        [&v](const std::string& t) {
            float c[4];
            // Parsing into a local array keeps the colour whole: if the fourth number is bad, the
            // first three are not applied. The vector setters do the same.
            if (!ReadFloats(t, c, 4)) return false;
            v = {c[0], c[1], c[2], c[3]};
            return true;
        });
}

void Inspection::Field(const char* name, Vector2& v) {
    Add(name, "vector2", [&v] { return "(" + Number(v.x) + ", " + Number(v.y) + ")"; },
        [&v](const std::string& t) {
            float c[2];
            if (!ReadFloats(t, c, 2)) return false;
            v = {c[0], c[1]};
            return true;
        });
}

void Inspection::Field(const char* name, Vector3& v) {
    Add(name, "vector3", [&v] { return "(" + Number(v.x) + ", " + Number(v.y) + ", " + Number(v.z) + ")"; },
        [&v](const std::string& t) {
            float c[3];
            if (!ReadFloats(t, c, 3)) return false;
            v = {c[0], c[1], c[2]};
            return true;
        });
}

void Inspection::Command(std::string label, std::function<void()> run) {
    commands_.push_back({std::move(label), std::move(run)});
}

// --- Inspector ----------------------------------------------------------------------------

std::vector<InspectorRow> Inspector::Rows(Inspection& inspection) {
    std::vector<InspectorRow> rows;
    for (auto& e : inspection.entries_) {
        e.row.value = e.get();
        rows.push_back(e.row);
    }
    return rows;
}

std::string Inspector::Text(const std::string& title, const std::vector<InspectorRow>& rows,
                            const std::vector<std::string>& commands) {
    std::string out = title;
    // Starts empty, so rows listed before the first heading get no heading line. Later a line is
    // written only when the heading differs from the previous row's.
    std::string heading;
    for (const InspectorRow& row : rows) {
        if (row.heading != heading) {
            heading = row.heading;
            out += "\n  [" + heading + "]";
        }
        out += "\n  " + row.name + ": " + row.value;
    }
    for (const std::string& label : commands) out += "\n  command: " + label;
    return out;
}

bool Inspector::Set(Inspection& inspection, const std::string& owner, const std::string& name, const std::string& text,
                    std::string& error) {
    for (auto& e : inspection.entries_) {
        // The first entry with the name decides the result; a later one of the same name, even
        // under another heading, is never reached.
        if (e.row.name != name) continue;
        if (!e.set) {
            error = owner + "." + name + " is a " + e.row.type + ", which is not set from text";
            return false;
        }
        if (!e.set(text)) {
            error = "'" + text + "' is not a " + e.row.type + " for " + owner + "." + name;
            return false;
        }
        return true;
    }
    error = owner + " shows no field named '" + name + "'";
    return false;
}

std::vector<InspectorRow> Inspector::List(Component& component) {
    Inspection inspection;
    component.OnInspect(inspection);
    return Rows(inspection);
}

std::vector<std::string> Inspector::Commands(Component& component) {
    Inspection inspection;
    component.OnInspect(inspection);
    std::vector<std::string> labels;
    for (const auto& c : inspection.commands_) labels.push_back(c.label);
    return labels;
}

std::string Inspector::Describe(Component& component) {
    // OnInspect runs twice here, once for the rows and once for the labels, each time filling a
    // separate Inspection.
    return Text(component.TypeLabel(), List(component), Commands(component));
}

bool Inspector::SetField(Component& component, const std::string& name, const std::string& text, std::string& error) {
    Inspection inspection;
    component.OnInspect(inspection);
    if (!Set(inspection, component.TypeLabel(), name, text, error)) return false;
    // Reached only after Set has accepted the text, so the hook sees the new value; a refused text
    // returns before it.
    component.GetWorld().Guard(&component, "field changed", [&] { component.OnFieldChanged(); });
    return true;
}

bool Inspector::RunCommand(Component& component, const std::string& label, std::string& error) {
    Inspection inspection;
    component.OnInspect(inspection);
    for (auto& c : inspection.commands_) {
        // With duplicate labels only the first command runs.
        if (c.label != label) continue;
        component.GetWorld().Guard(&component, label.c_str(), [&] { c.run(); });
        return true;
    }
    error = component.TypeLabel() + " has no command '" + label + "'";
    return false;
}

std::vector<InspectorRow> Inspector::List(Asset& asset) {
    Inspection inspection;
    asset.OnInspect(inspection);
    return Rows(inspection);
}

std::string Inspector::Describe(Asset& asset) {
    // typeid on the reference gives the derived type, so a LevelData asset named Level1 is titled
    // "'Level1' (LevelData)".
    return Text("'" + asset.name + "' (" + TypeName(typeid(asset)) + ")", List(asset), {});
}

bool Inspector::SetField(Asset& asset, const std::string& name, const std::string& text, std::string& error) {
    Inspection inspection;
    asset.OnInspect(inspection);
    return Set(inspection, TypeName(typeid(asset)), name, text, error);
}
