/*
 * Builds a material as a list of colours copied from its shader's defaults, then reads and writes
 * them by property id.
 */
#include "platform/render/Material.h"

MaterialRef Material::Create(const Shader* shader) {
    if (!shader) throw EngineError("cannot make a material without a shader");
    return MaterialRef(std::make_shared<Material>(*shader));
}

// Only the shader's address is kept, so the shader must outlive the material.
Material::Material(const Shader& shader) : shader_(&shader) {
    colors_.reserve(shader.ColorProperties().size());
    for (const auto& p : shader.ColorProperties()) colors_.push_back({p.id, p.defaultValue});
}

const Material::Value* Material::Find(int id) const {
    for (const Value& v : colors_) {
        if (v.id == id) return &v;
    }
    return nullptr;
}

Color Material::GetColor(int id) const {
    const Value* v = Find(id);
    return v ? v->color : Color::Clear();
}

void Material::SetColor(int id, Color value) {
    // No entry is added here, so the shader alone decides what HasProperty answers.
    for (Value& v : colors_) {
        if (v.id == id) v.color = value;
    }
}
