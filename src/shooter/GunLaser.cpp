/*
 * Fires a single-ray weapon and draws its aim and flash. OnStart prepares the line and a hidden
 * reticle; OnUpdate moves the reticle while no flash runs. Shoot casts the same ray as the sight,
 * reports a target to the level controller, spends the shot, starts the flash routine, then has
 * the level check for a loss. Two shared values steer this: shotsLeft gates Shoot, and
 * activeShotCoroutine keeps sight and flash from driving the line together.
 */
#include "shooter/GunLaser.h"

#include "ads/AdsController.h"
#include "core/AudioManager.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Debug.h"
#include "platform/render/Material.h"
#include "platform/render/Shader.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Inspector.h"
#include "platform/services/Preferences.h"
#include "platform/ui/Image.h"
#include "shooter/LevelManager.h"
#include "shooter/ShotsUI.h"
#include "shooter/TutoManager.h"

#include <string>

namespace {

constexpr float kIdleWidth = 0.03f;
constexpr float kFlashWidth = 0.12f;
constexpr Color kFlashColor{1.0f, 0.2f, 0.2f, 1.0f};
constexpr float kMuzzleWarningSeconds = 3.0f;
constexpr float kReticleScale = 0.3f;

void SetLook(LineRenderer& line, float width, Color color) {
    line.startWidth = width;
    line.endWidth = width;
    line.startColor = color;
    line.endColor = color;
}

// Text for the inspector: a mask holding layers 0 and 3 reads "layers 0, 3", the separator being
// added only once the string has content.
std::string MaskText(LayerMask mask) {
    if (mask.IsEmpty()) return "Nothing";
    if (mask == LayerMask::Everything()) return "Everything";
    std::string s;
    for (int layer = 0; layer < kLayerCount; ++layer) {
        if (mask.Contains(layer)) s += (s.empty() ? "" : ", ") + std::to_string(layer);
    }
    return "layers " + s;
}

} // namespace

void GunLaser::OnInspect(Inspection& i) {
    i.Heading("Laser Setup");
    i.Field("muzzlePoint", muzzlePoint);
    i.Field("maxDistance", maxDistance);
    i.Shown("hitLayers", "layer mask", MaskText(hitLayers));
    i.Heading("Visual Options");
    i.Field("constantLaserSight", constantLaserSight);
    i.Shown("hitImpactPrefab", "template", hitImpactPrefab ? "set" : "None");
    i.Field("laserFadeDuration", laserFadeDuration);
    i.Heading("Reticle Setup");
    i.Shown("reticlePrefab", "template", reticlePrefab ? "set" : "None");
    i.Field("reticleOffset", reticleOffset);
    i.Field("shotsUI", shotsUI);
    i.Field("shotsLeft", shotsLeft);
}

void GunLaser::OnStart() {
    World& world = GetWorld();
    lineRenderer = GetComponent<LineRenderer>();
    if (LineRenderer* line = lineRenderer.Get()) {
        line->SetPositionCount(2);
        line->useWorldSpace = true;
        line->startWidth = kIdleWidth;
        line->endWidth = kIdleWidth;
        // The first shader found wins; with neither, the line keeps the material it has.
        const Shader* shader = Shader::Find("Pipeline/Unlit");
        if (!shader) shader = Shader::Find("Sprites/Default");
        if (shader) line->SetSharedMaterial(Material::Create(shader));
        line->startColor = Color::White();
        line->endColor = Color::White();
        line->SetEnabled(false);
    } else {
        world.ReportError(this, "Start", "no LineRenderer beside the gun: its shots show no laser");
    }
    world.log.Info("GunLaser Started");

    if (!reticlePrefab) return;
    // An instance made only to read its Image: picture and colour are copied out before it is
    // destroyed. Without an Image the reticle has no picture and its colour is white.
    SceneObject& temporary = world.Instantiate(reticlePrefab);
    SpritePtr picture;
    Color color = Color::White();
    if (const Image* image = temporary.GetComponentInChildren<Image>()) {
        picture = image->sprite;
        color = image->color;
    }
    world.Destroy(temporary);
    SceneObject& reticle = world.CreateObject("ACTIVE_RETICLE");
    reticleInstance = reticle;
    reticle.SetActive(false);
    reticle.layer = 0;
    SpriteRenderer& renderer = reticle.AddComponent<SpriteRenderer>();
    renderer.sprite = std::move(picture);
    renderer.color = color;
    reticle.transform.localScale = {kReticleScale, kReticleScale, kReticleScale};
}

void GunLaser::OnUpdate() {
    World& world = GetWorld();
    if (!muzzlePoint) {
        const float now = static_cast<float>(world.time.time);
        // lastWarnTime starts at 0, so the first warning waits until game time passes 3 s; after
        // one at 3.1 s the next comes past 6.1 s.
        if (now - lastWarnTime > kMuzzleWarningSeconds) {
            world.log.Warning("Assign Muzzle Point!");
            lastWarnTime = now;
        }
        return;
    }
    // The sight pauses during a flash, because drawing it disables the line and would cut the
    // flash short.
    if (constantLaserSight && !IsRoutineRunning(activeShotCoroutine)) DrawLaserSightAndReticle();
    const Transform& muzzle = *muzzlePoint;
    Debug::DrawRay(world, muzzle.Position(), muzzle.Forward() * maxDistance, Color{1, 0, 0, 1});
}

// muzzlePoint is read untested: OnUpdate and Shoot both return early when it is missing.
bool GunLaser::CastRay(RaycastHit& hit) {
    const Transform& muzzle = *muzzlePoint;
    return GetWorld().physics.Raycast(muzzle.Position(), muzzle.Forward(), maxDistance, hitLayers, hit);
}

void GunLaser::DrawLaserSightAndReticle() {
    RaycastHit hit;
    const bool hitSomething = CastRay(hit);
    if (LineRenderer* line = lineRenderer.Get()) line->SetEnabled(false);
    SceneObject* reticle = reticleInstance.Get();
    if (!reticle) return;
    if (!hitSomething) {
        reticle->SetActive(false);
        return;
    }
    reticle->SetActive(true);
    // Lifted off the surface along its normal: a hit on level ground at height 0 with offset 0.05
    // puts the reticle at height 0.05.
    reticle->transform.SetPosition(hit.point + hit.normal * reticleOffset);
    reticle->transform.SetRotation(Quaternion::LookRotation(hit.normal, Vector3::Up()));
}

void GunLaser::Shoot() {
    World& world = GetWorld();
    if (AudioManager::Instance) AudioManager::Instance->ShootClick();
    if (!muzzlePoint) return;
    LevelManager* level = LevelManager::Instance.Get();
    if (level && level->gameEnded) return;
    if (shotsLeft < 1) return;
    // The count still includes this shot: with 3 left, a hit logs 3 and leaves 2, a miss logs 3
    // and leaves 3.
    world.log.Info("Shots Left: " + std::to_string(shotsLeft));
    // Without a level controller the shot goes on; only the level's bookkeeping is left out.
    if (!level) world.ReportError(this, "Shoot", "no LevelManager: this shot counts for no level");

    const Vector3 start = muzzlePoint->Position();
    RaycastHit hit;
    if (!CastRay(hit)) return;
    SceneObject& hitObject = *hit.object; // readable until the end of the frame, also once destroyed
    if (hitObject.tag == "Target") {
        world.log.Info("🎯 Target Hit!");
        if (level) level->EnemyKilled();
        world.Destroy(hitObject);
        AdvanceTutorial(true);
    } else {
        world.log.Info("Hit object is NOT a Target");
        AdvanceTutorial(false);
    }
    if (hitImpactPrefab) {
        world.Instantiate(hitImpactPrefab, hit.point, Quaternion::LookRotation(hit.normal, Vector3::Up()));
    }
    --shotsLeft;
    if (shotsUI) {
        shotsUI->UseShot();
    } else {
        world.ReportError(this, "Shoot", "no shots row: the spent shot shows on no HUD");
    }
    world.log.Info("Hit: " + hitObject.name);

    // Two flashes would write to the same line, and the older would switch it off while the newer
    // still runs.
    if (activeShotCoroutine.IsSet()) StopRoutine(activeShotCoroutine);
    activeShotCoroutine = StartRoutine(RenderShotLaser(start, hit.point));

    // Must follow EnemyKilled above: with one enemy and one shot left, the kill ends the level as
    // won, so this check finds nothing to lose.
    if (shotsLeft <= 0 && level) level->CheckLoseCondition();
    if (AdsController::Instance) AdsController::Instance->ShowInterstitialAd();
}

// Acts only while the stored tutorial value is 0. At step 2 a target hit goes straight to 4 and
// another hit to 3; at step 3 only a target hit counts.
void GunLaser::AdvanceTutorial(bool target) {
    if (!TutoManager::instance) return;
    Preferences& prefs = GetWorld().Prefs();
    if (prefs.GetInt(TutoManager::kTutorialKey, 0) != 0) return;
    const int step = prefs.GetInt(TutoManager::kTutoStepKey, 0);
    if (target && (step == 2 || step == 3)) {
        // Step 4 first, while the tutorial still runs, so its panel is shown and stays.
        TutoManager::instance->NextStep(4);
        prefs.SetInt(TutoManager::kTutorialKey, 1);
    } else if (!target && step == 2) {
        TutoManager::instance->NextStep(3);
    }
}

Routine GunLaser::RenderShotLaser(Vector3 start, Vector3 end) {
    if (LineRenderer* line = lineRenderer.Get()) {
        line->SetEnabled(true);
        line->SetPosition(0, start);
        line->SetPosition(1, end);
        line->startColor = kFlashColor;
        line->endColor = kFlashColor;
    }
    float elapsed = 0;
    // A duration of 0 or less skips the loop, so it is never divided by and the line goes off at
    // once.
    while (elapsed < laserFadeDuration) {
        elapsed += GetWorld().time.deltaTime;
        const float t = Clamp01(elapsed / laserFadeDuration);
        const float width = kFlashWidth + (kIdleWidth - kFlashWidth) * t;
        if (LineRenderer* line = lineRenderer.Get()) {
            line->startWidth = width;
            line->endWidth = width;
        }
        co_await NextFrame{};
    }
    if (LineRenderer* line = lineRenderer.Get()) {
        SetLook(*line, kIdleWidth, Color::White());
        line->SetEnabled(false);
    }
    activeShotCoroutine = RoutineHandle();
}

void GunLaser::SetLayerRecursively(SceneObject* obj, int newLayer) {
    if (!obj) return;
    obj->layer = newLayer;
    for (int i = 0; i < obj->ChildCount(); ++i) SetLayerRecursively(&obj->Child(i), newLayer);
}
