#pragma once
// HitImpact: the component of the gun's impact template. At its first frame it shows one of
// its pictures, drawn with the world's random. Instantiated with the impact at every hit;
// lives until its scene ends. An empty picture list or a missing image is logged as an error
// and the impact keeps the look its template gave it.

#include "platform/scene/Component.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"

#include <vector>

class HitImpact : public Component {
public:
    std::vector<SpritePtr> impactSprites; // scene-set: the pictures to choose from
    Ref<Image> impactImage;               // scene-set: the image that shows the chosen one

protected:
    void OnStart() override;
};
