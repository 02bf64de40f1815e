#pragma once
// Shader: the engine's built-in shaders, found by name, and the process-wide ids of shader
// properties.
//
//   Lookup        Find(name): a built-in shader, or nullptr; BuiltIns(): all of them
//   Property ids  PropertyToID(name), PropertyName(id)
//   Queries       Name, ColorProperties, HasProperty
//
// The built-in shaders are made by the engine on first use and live for the whole process;
// nothing else creates or destroys a Shader, so a `const Shader*` never dangles.
//
// Built-in shaders and the colour properties a material made from each has (defaults):
//   "Pipeline/Lit"             _BaseColor (white), _EmissionColor (black)
//   "Pipeline/SimpleLit"       _BaseColor (white), _Color (white), _EmissionColor (black);
//                              _Color is kept as an alias for materials ported from the
//                              legacy shaders, so it has both colour properties
//   "Pipeline/Unlit"           _BaseColor (white)
//   "Pipeline/Particles/Unlit" _BaseColor (white), _EmissionColor (black)
//   "Legacy/Diffuse"           _Color (white)
//   "Legacy/Standard"          _Color (white), _EmissionColor (black)
//   "Legacy/UnlitTexture"      none: a texture only, which this engine does not model
//   "Sprites/Default"          _Color (white)

#include "platform/math/Color.h"

#include <string>
#include <string_view>
#include <vector>

class Shader {
public:
    struct ColorProperty {
        int id;             // PropertyToID(name)
        std::string name;   // "_BaseColor"...
        Color defaultValue; // what a new material made from the shader holds
    };

    // --- Lookup ----------------------------------------------------------------------------
    // The built-in shader of exactly this name (case counts), or nullptr.
    [[nodiscard]] static const Shader* Find(std::string_view name);
    // Every built-in shader, in the order listed above.
    [[nodiscard]] static const std::vector<const Shader*>& BuiltIns();

    // --- Property ids ----------------------------------------------------------------------
    // The id of a property name: the same name gives the same id for the whole process, and
    // different names give different ids. Safe to call from several threads.
    [[nodiscard]] static int PropertyToID(std::string_view name);
    // The name that gave `id`, or "" for an id that PropertyToID never returned.
    [[nodiscard]] static std::string PropertyName(int id);

    // --- Queries ---------------------------------------------------------------------------
    [[nodiscard]] const std::string& Name() const { return name_; }
    // The colour properties of a material made from it, in the order listed above.
    [[nodiscard]] const std::vector<ColorProperty>& ColorProperties() const { return colors_; }
    [[nodiscard]] bool HasProperty(int id) const;

    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

private:
    struct Table;
    Shader(std::string name, std::vector<ColorProperty> colors);

    std::string name_;
    std::vector<ColorProperty> colors_;
};
