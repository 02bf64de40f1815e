/*
 * Gives the impact a random picture; both checks come before the draw, so a misbuilt impact takes
 * no number from the world's random.
 */
#include "shooter/HitImpact.h"

#include "platform/scene/World.h"

void HitImpact::OnStart() {
    World& world = GetWorld();
    if (impactSprites.empty()) {
        world.ReportError(this, "Start", "no impact pictures: the impact shows its template's look");
        return;
    }
    if (!impactImage) {
        world.ReportError(this, "Start", "no impact image to show the picture");
        return;
    }
    const int k = world.random.Below(static_cast<int>(impactSprites.size()));
    impactImage->sprite = impactSprites[static_cast<std::size_t>(k)];
}
