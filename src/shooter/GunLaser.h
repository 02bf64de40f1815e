#pragma once
// GunLaser: the shooter's laser gun, a raycast weapon with a shot budget. Each press of the
// fire button (Shoot) plays the shoot sound; an allowed shot casts one ray from the muzzle.
// A miss spends nothing. A hit spends a shot, kills a "Target" (reported to the level
// controller), may advance the tutorial, leaves an impact, flashes a red line from the muzzle
// to the hit point and asks for an interstitial. With the constant sight on, a reticle sits
// every frame where the muzzle points.
//
//   Entry points   Shoot (the fire button), SetShots
//   Every frame    the muzzle warning, the sight and reticle, the editor's debug ray
//   Routine        the laser flash (RenderShotLaser): owned by the gun, one at a time; a new
//                  hit stops the running one; it ends after `laserFadeDuration` of game time
//
// Added by the scene data, which gets a LineRenderer beside it when the object has none; lives
// and dies with its scene. The line's material and the reticle "ACTIVE_RETICLE" are made at
// the first frame and live until the scene ends.
//
// Logs at info level "GunLaser Started", "Shots Left: N", "🎯 Target Hit!", "Hit object is NOT
// a Target" and "Hit: NAME"; a missing muzzle warns "Assign Muzzle Point!" at most once per
// 3 s of game time. A shot with no level controller or shots row goes on without them, logged
// as an error.

#include "platform/math/Math.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/LineRenderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/World.h"

class ShotsUI;

class GunLaser : public Component {
public:
    using RequiredComponent = LineRenderer;

    // Laser Setup
    Ref<Transform> muzzlePoint;   // scene-set: the ray's origin; its forward axis is the ray's direction
    float maxDistance = 50;       // default 50: the ray's length, world units
    LayerMask hitLayers;          // scene-set, default empty: the layers the ray hits (empty: none)
    // Visual Options
    bool constantLaserSight = false; // default false: the reticle follows the aim every frame
    ObjectTemplate hitImpactPrefab;  // scene-set: the impact placed at every hit
    float laserFadeDuration = 0.15f; // default 0.15: the flash's length, seconds of game time
    // Reticle Setup
    ObjectTemplate reticlePrefab; // scene-set: its first Image gives the reticle's picture and colour
    float reticleOffset = 0.05f;  // default 0.05: the reticle's distance from the hit surface

    Ref<ShotsUI> shotsUI; // scene-set: the shots row, the level controller's too
    int shotsLeft = 0;    // shots left in the level; the level controller sets it

    // The shoot sound, then the shot unless refused (no muzzle, level ended, no shots left).
    void Shoot();
    void SetShots(int amount) { shotsLeft = amount; }

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnInspect(Inspection& inspection) override;

private:
    void DrawLaserSightAndReticle();
    Routine RenderShotLaser(Vector3 start, Vector3 end);
    void SetLayerRecursively(SceneObject* obj, int newLayer);
    [[nodiscard]] bool CastRay(RaycastHit& hit);
    // The tutorial steps a hit finishes (see TutoManager.h).
    void AdvanceTutorial(bool target);

    Ref<LineRenderer> lineRenderer;      // the required line renderer, taken at the first frame
    RoutineHandle activeShotCoroutine;   // the running flash; empty (or ended) when none runs
    Ref<SceneObject> reticleInstance;    // "ACTIVE_RETICLE", made at the first frame
    float lastWarnTime = 0;              // game time of the last missing-muzzle warning
};
