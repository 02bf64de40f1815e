#pragma once
// Material: a shader with values for its colour properties, shared by the renderers that use it.
//
//   Material      Create(shader); name; GetShader; HasProperty, GetColor, SetColor by property
//                 id (see Shader::PropertyToID); Destroy, IsAlive
//   MaterialRef   a shared handle to a material: tests false when never set and once the
//                 material is destroyed; `->` or `*` on a missing one raises
//                 MissingReferenceError naming Material
//
// Made by Material::Create (by scene data or a component) and held by MaterialRefs: the
// renderers' material slots and whoever else keeps one. Its memory goes with the last
// handle; Destroy() makes it missing for every handle at once, before that.
//
// A renderer's per-renderer overrides (MaterialPropertyBlock) never write into its materials.

#include "platform/math/Color.h"
#include "platform/render/Shader.h"
#include "platform/scene/EngineError.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class Material;

class MaterialRef {
public:
    MaterialRef() = default;
    MaterialRef(std::nullptr_t) {}
    explicit MaterialRef(std::shared_ptr<Material> material) : material_(std::move(material)) {}

    // Live: set and not destroyed.
    [[nodiscard]] explicit operator bool() const;
    // The material, or nullptr when missing.
    [[nodiscard]] Material* Get() const { return *this ? material_.get() : nullptr; }
    // The material; raises MissingReferenceError when missing.
    Material* operator->() const { return &Require(); }
    Material& operator*() const { return Require(); }
    Material& Require() const;
    // Same material (two missing handles are equal).
    [[nodiscard]] bool operator==(const MaterialRef& other) const { return Get() == other.Get(); }
    void Reset() { material_.reset(); }

private:
    std::shared_ptr<Material> material_;
};

class Material {
public:
    // A new material of `shader`, each colour property at the shader's default. A null shader
    // raises an engine error.
    [[nodiscard]] static MaterialRef Create(const Shader* shader);
    explicit Material(const Shader& shader);
    Material(const Material&) = delete;
    Material& operator=(const Material&) = delete;

    std::string name; // default empty: for logs, printouts and code that tells materials by name

    [[nodiscard]] const Shader& GetShader() const { return *shader_; }

    // Colour properties by id: the ones its shader lists. GetColor of a property it lacks
    // is Color::Clear(); SetColor of one does nothing.
    [[nodiscard]] bool HasProperty(int id) const { return Find(id) != nullptr; }
    [[nodiscard]] Color GetColor(int id) const;
    void SetColor(int id, Color value);

    // Destroyed: every MaterialRef to it tests false from now on. Cannot be undone.
    void Destroy() { alive_ = false; }
    [[nodiscard]] bool IsAlive() const { return alive_; }

private:
    struct Value {
        int id;
        Color color;
    };
    [[nodiscard]] const Value* Find(int id) const;

    const Shader* shader_;
    std::vector<Value> colors_; // one per colour property of the shader, in its order
    bool alive_ = true;
};

inline MaterialRef::operator bool() const { return material_ && material_->IsAlive(); }

inline Material& MaterialRef::Require() const {
    if (!*this) throw MissingReferenceError("Material");
    return *material_;
}
