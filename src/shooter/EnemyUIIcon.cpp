#include "shooter/EnemyUIIcon.h"

#include "platform/scene/World.h"

void EnemyUIIcon::MarkKilled() {
    // Tested rather than raised: the kill that ticks this icon comes from the gun's shot,
    // whose other steps must still run.
    if (!checkMark) {
        GetWorld().ReportError(this, "MarkKilled", "no check mark to show");
        return;
    }
    checkMark->SetActive(true);
}
