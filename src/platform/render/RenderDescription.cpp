/*
 * Builds a multi-line text of a world's render state: settings first, then cameras, lights and
 * renderers. DescribeRenderState walks the world and hands each component to a Describe overload,
 * which joins a label with the component's fields; the overload for renderers adds kind details,
 * materials, overrides and shadow switches. Number and the Text overloads format the float values,
 * so a change of precision belongs there.
 */
#include "platform/render/RenderDescription.h"

#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/World.h"

#include <cstdio>

namespace {

// Keeps four significant digits: 0.1f prints as 0.1, 1000 as 1000 and 12346 as 1.235e+04. The
// exponent form keeps even the largest float well inside the 32 bytes.
std::string Number(float value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4g", static_cast<double>(value));
    return buf;
}

std::string Text(Color c) {
    return "(" + Number(c.r) + ", " + Number(c.g) + ", " + Number(c.b) + ", " + Number(c.a) + ")";
}

std::string Text(Vector3 v) { return "(" + Number(v.x) + ", " + Number(v.y) + ", " + Number(v.z) + ")"; }

// "'name'", with what keeps it from showing.
std::string Label(const Component& c) {
    std::string s = "'" + c.Owner().name + "'";
    if (!c.Owner().ActiveInHierarchy()) s += " (inactive)";
    // Tested apart from the object's own state, so one label can end in "(inactive) (disabled)".
    if (!c.Enabled()) s += " (disabled)";
    return s;
}

std::string Settings(const RenderSettings& r) {
    std::string s = "fog ";
    s += r.fog ? "on" : "off";
    // The std::string wrapper is needed: a literal and the const char* from FogModeName cannot be
    // added to each other.
    s += std::string(", ") + FogModeName(r.fogMode) + ", colour " + Text(r.fogColor) + ", density " +
         Number(r.fogDensity);
    s += std::string("; ambient ") + AmbientModeName(r.ambientMode) + ", sky " + Text(r.ambientSkyColor) +
         ", equator " + Text(r.ambientEquatorColor) + ", ground " + Text(r.ambientGroundColor) + ", intensity " +
         Number(r.ambientIntensity);
    return s;
}

std::string Describe(const Camera& c, const Camera* main) {
    std::string s = "camera " + Label(c) + " [" + c.Owner().tag + "]";
    // Matched by address: with no main camera `main` is null and no line gets the mark.
    if (&c == main) s += " (main)";
    return s + ": field of view " + Number(c.fieldOfView) + ", clip " + Number(c.nearClipPlane) + " to " +
           Number(c.farClipPlane) + ", background " + Text(c.backgroundColor);
}

std::string Describe(const Light& l) {
    return "light " + Label(l) + ": " + LightTypeName(l.type) + ", colour " + Text(l.color) + ", intensity " +
           Number(l.intensity) + ", shadow strength " + Number(l.shadowStrength) + ", range " + Number(l.range);
}

// What only this kind of renderer has; empty for a kind that adds nothing.
std::string KindDetails(const Renderer& r) {
    if (const auto* m = dynamic_cast<const MeshRenderer*>(&r)) {
        return std::string(MeshShapeName(m->shape)) + " " + Number(m->size.x) + " x " + Number(m->size.y) + " x " +
               Number(m->size.z);
    }
    if (const auto* l = dynamic_cast<const LineRenderer*>(&r)) {
        constexpr int kShown = 4;
        std::string s = std::to_string(l->PositionCount()) + " points";
        // Stops at the shorter of the two limits: 2 points print both, 6 print the first 4 and
        // then " ...". Without the count test, GetPosition would throw on a short line.
        for (int i = 0; i < l->PositionCount() && i < kShown; ++i) s += " " + Text(l->GetPosition(i));
        if (l->PositionCount() > kShown) s += " ...";
        s += l->useWorldSpace ? " in world space" : " in local space";
        return s + ", width " + Number(l->startWidth) + " to " + Number(l->endWidth) + ", colour " +
               Text(l->startColor) + " to " + Text(l->endColor);
    }
    if (const auto* sr = dynamic_cast<const SpriteRenderer*>(&r)) {
        return "sprite " + (sr->sprite ? "'" + sr->sprite->name + "'" : std::string("none")) + ", colour " +
               Text(sr->color);
    }
    return {};
}

std::string Materials(const Renderer& r) {
    if (r.sharedMaterials.empty()) return "no materials";
    std::string s = "materials";
    // The first slot follows a space, later ones a comma. A live material named Stone and an empty
    // slot give: materials 'Stone' Legacy/Diffuse {_Color (0.5, 0.5, 0.5, 1)}, missing.
    const char* separator = " ";
    for (const MaterialRef& slot : r.sharedMaterials) {
        s += separator;
        separator = ", ";
        // Get returns null for a slot never set and for a destroyed material alike, while `->` on
        // the handle would throw and end the whole description.
        const Material* m = slot.Get();
        if (!m) {
            s += "missing";
            continue;
        }
        s += "'" + m->name + "' " + m->GetShader().Name();
        const auto& properties = m->GetShader().ColorProperties();
        for (std::size_t i = 0; i < properties.size(); ++i) {
            s += (i == 0 ? " {" : ", ") + properties[i].name + " " + Text(m->GetColor(properties[i].id));
        }
        // The opening brace comes with the first property, so a shader without any must not get a
        // closing one.
        if (!properties.empty()) s += "}";
    }
    return s;
}

std::string Describe(const Renderer& r) {
    std::string s = r.TypeLabel() + " " + Label(r) + ": ";
    if (std::string details = KindDetails(r); !details.empty()) s += details + "; ";
    s += Materials(r);
    // The material text above shows the materials' own colours. Overrides are listed apart, so a
    // property set in both places appears twice, perhaps with different values.
    MaterialPropertyBlock block;
    r.GetPropertyBlock(block);
    const char* separator = "; overrides ";
    for (const auto& o : block.Colors()) {
        s += separator + Shader::PropertyName(o.id) + " " + Text(o.value);
        separator = ", ";
    }
    s += std::string("; shadows ") + ShadowCastingModeName(r.shadowCastingMode) +
         (r.receiveShadows ? ", receives shadows" : ", receives none");
    return s;
}

} // namespace

std::string DescribeRenderState(const World& world) {
    std::string s = Settings(world.renderSettings);
    // Looked up once for all cameras. The list below takes in inactive ones too, but those can't
    // carry the mark, as Camera::Main accepts only enabled cameras.
    const Camera* main = Camera::Main(world);
    for (const Camera* c : world.FindObjectsOfType<Camera>(true)) s += "\n" + Describe(*c, main);
    for (const Light* l : world.FindObjectsOfType<Light>(true)) s += "\n" + Describe(*l);
    for (const Renderer* r : world.FindObjectsOfType<Renderer>(true)) s += "\n" + Describe(*r);
    return s;
}
