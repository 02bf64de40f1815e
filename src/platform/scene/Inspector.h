#pragma once
// Inspector: a component's fields and commands as an editor shows them.
//
//   Inspection    what a component's OnInspect hands out: headings, fields, commands
//   InspectorRow  one listed field: its heading, name, type and value as text
//   Inspector     List (the fields in order, hidden ones left out), Describe (as text),
//                 SetField (by name, from text; then the component's OnFieldChanged),
//                 RunCommand (by label)
//
// A component lists what the editor may see by overriding Component::OnInspect; a field it
// does not list is hidden from the editor. Nothing here runs per frame.

#include "platform/math/Color.h"
#include "platform/math/Math.h"
#include "platform/scene/Ref.h"

#include <functional>
#include <string>
#include <vector>

class Asset;
class Component;

struct InspectorRow {
    std::string heading; // the heading the field stands under; empty before the first one
    std::string name;
    std::string type;    // "bool", "int", "float", "string", "colour", "vector2", "vector3", "reference", "list",
                         // or the type a Shown field gives
    std::string value;   // as text, in the form SetField reads back
    bool settable = false; // references and lists are shown, not set from text
};

class Inspection {
public:
    // Fields listed after a heading stand under it.
    void Heading(std::string title) { heading_ = std::move(title); }

    void Field(const char* name, bool& value);
    void Field(const char* name, int& value);
    void Field(const char* name, float& value);
    void Field(const char* name, std::string& value);
    void Field(const char* name, Color& value);
    void Field(const char* name, Vector2& value);
    void Field(const char* name, Vector3& value);
    // A reference is shown by its target's name, "None" when missing.
    template <class T> void Field(const char* name, const Ref<T>& value) {
        AddShown(name, "reference", value ? NameOf(*value.Get()) : std::string("None"));
    }
    template <class T> void Field(const char* name, const std::vector<Ref<T>>& values) {
        std::string shown = std::to_string(values.size()) + " [";
        for (std::size_t i = 0; i < values.size(); ++i) {
            shown += (i ? ", " : "") + (values[i] ? NameOf(*values[i].Get()) : std::string("None"));
        }
        AddShown(name, "list", shown + "]");
    }
    // A field shown as `value` that is not set from text (a template, a layer mask).
    void Shown(const char* name, const char* type, std::string value) { AddShown(name, type, std::move(value)); }
    // A command of the component's menu, run by its label.
    void Command(std::string label, std::function<void()> run);

private:
    friend class Inspector;
    struct Entry {
        InspectorRow row;
        std::function<std::string()> get;
        std::function<bool(const std::string&)> set; // false: the text is not of the field's type
    };
    struct CommandEntry {
        std::string label;
        std::function<void()> run;
    };

    template <class T> static std::string NameOf(const T& target) {
        if constexpr (requires { target.name; }) {
            return target.name;
        } else {
            return target.Owner().name;
        }
    }
    void Add(const char* name, const char* type, std::function<std::string()> get,
             std::function<bool(const std::string&)> set);
    void AddShown(const char* name, const char* type, std::string value);

    std::string heading_;
    std::vector<Entry> entries_;
    std::vector<CommandEntry> commands_;
};

class Inspector {
public:
    // The fields that `component` shows, in its order.
    [[nodiscard]] static std::vector<InspectorRow> List(Component& component);
    // The labels of its commands.
    [[nodiscard]] static std::vector<std::string> Commands(Component& component);
    // Multi-line text: the component's type, then each heading and "name: value" line.
    [[nodiscard]] static std::string Describe(Component& component);
    // Sets the field `name` from `text` and calls the component's OnFieldChanged. A name it
    // does not show, a field that is not set from text, or a text not of the field's type is
    // refused with `error` set, and nothing changes.
    static bool SetField(Component& component, const std::string& name, const std::string& text, std::string& error);
    // Runs the command labelled `label`; an unknown label is refused with `error` set.
    static bool RunCommand(Component& component, const std::string& label, std::string& error);

    // An asset record's fields, the same way (an asset has no field-changed hook).
    [[nodiscard]] static std::vector<InspectorRow> List(Asset& asset);
    [[nodiscard]] static std::string Describe(Asset& asset);
    static bool SetField(Asset& asset, const std::string& name, const std::string& text, std::string& error);

private:
    [[nodiscard]] static std::vector<InspectorRow> Rows(Inspection& inspection);
    [[nodiscard]] static std::string Text(const std::string& title, const std::vector<InspectorRow>& rows,
                                          const std::vector<std::string>& commands);
    // Sets `name` among `inspection`'s fields; `owner` names them in errors.
    static bool Set(Inspection& inspection, const std::string& owner, const std::string& name, const std::string& text,
                    std::string& error);
};
