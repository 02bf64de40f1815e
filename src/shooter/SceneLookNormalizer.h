#pragma once
// SceneLookNormalizer: gives the scene that carries it one fixed warm look: fog and ambient
// light, every light's colour, intensity, shadow strength and range, and per-renderer colour
// overrides without shadows for dark renderers and those of bookcases, shelves and the like.
//
//   Entry point   ApplyLook: at enable, at the first frame, after an inspector change, and
//                 from the editor's command "Apply Scene Look"; it runs in edit mode too
//
// Added by the scene data; destroyed with its object. It keeps no state but its fields and
// does nothing per frame. A lift writes per-renderer overrides only: shared materials stay.

#include "platform/math/Color.h"
#include "platform/scene/Component.h"

class Material;
class Transform;

class SceneLookNormalizer : public Component {
public:
    static constexpr bool kRunsInEditMode = true;

    // Lighting
    Color lightColor{1.0f, 0.82f, 0.56f, 1.0f};      // colour given to every light
    float minimumLightIntensity = 1.55f;              // lower bound of every light's intensity
    float maximumLightIntensity = 6.5f;               // upper bound of every light's intensity
    float shadowStrength = 0.12f;                     // shadow strength given to every light
    // Dark Material Lift
    Color liftedDarkColor{0.68f, 0.48f, 0.28f, 1.0f}; // base colour and colour of a lifted renderer
    Color liftedEmissionColor{0.16f, 0.08f, 0.025f, 1.0f}; // emission colour of a lifted renderer
    float darkThreshold = 0.72f;                      // brightest channel below this: dark
    bool includeInactiveRenderers = false;            // the searches include inactive objects

    void ApplyLook();

protected:
    void OnEnable() override;
    void OnStart() override;
    void OnInspect(Inspection& inspection) override;
    void OnFieldChanged() override;

private:
    void ApplyRenderSettings();
    void ApplyLights();
    void LiftDarkRenderers();
    [[nodiscard]] bool IsBookcaseOrBooks(const Transform* t) const;
    [[nodiscard]] bool IsDarkMaterial(const Material* m) const;

    // Shader property ids, looked up once for the class.
    static const int BaseColor;
    static const int ColorId;
    static const int EmissionColor;
};
