#pragma once
// RewardData: one segment's reward of the fortune wheel, an asset record made by the scene
// data (one per segment) and owned by the World's asset store.

#include "platform/scene/Asset.h"
#include "platform/scene/Inspector.h"
#include "platform/ui/Sprite.h"

#include <string>

namespace FortuneSpinWheel {

class RewardData : public Asset {
public:
    std::string m_Title = "coin"; // default "coin": the reward's title; nothing reads it
    std::string m_Type = "coin";  // default "coin": "nothing" (exact) marks a segment without a reward display
    int m_Count = 10;             // default 10: shown as "+N" on the segment and N on the reward panel
    SpritePtr m_Icon;             // default none: the picture on the segment and the panel

    void OnInspect(Inspection& i) override {
        i.Field("m_Title", m_Title);
        i.Field("m_Type", m_Type);
        i.Field("m_Count", m_Count);
        i.Shown("m_Icon", "sprite", m_Icon ? (m_Icon->texture ? m_Icon->texture->name : std::string("(no texture)")) : "None");
    }
};

} // namespace FortuneSpinWheel
