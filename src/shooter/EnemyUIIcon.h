#pragma once
// EnemyUIIcon: the check mark of one enemy icon, shown once its enemy is killed. Added by the
// enemy icon template; destroyed with its icon.

#include "platform/scene/Component.h"

class EnemyUIIcon : public Component {
public:
    Ref<SceneObject> checkMark; // scene-set: shown by MarkKilled; its state before that is scene data

    // Activates `checkMark`. A missing one is logged as an error and nothing changes.
    void MarkKilled();
};
