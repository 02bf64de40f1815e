#pragma once
// RewardData: one segment's reward of the fortune wheel, an asset record made by the scene
// data (one per segment) and owned by the World's asset store.

#include "platform/scene/Asset.h"
#include "platform/ui/Sprite.h"

#include <string>

namespace FortuneSpinWheel {

class RewardData : public Asset {
public:
    std::string m_Title = "coin"; // default "coin": the reward's title; nothing reads it
    std::string m_Type = "coin";  // default "coin": "nothing" (exact) marks a segment without a reward display
    int m_Count = 10;             // default 10: shown as "+N" on the segment and N on the reward panel
    SpritePtr m_Icon;             // default none: the picture on the segment and the panel
};

} // namespace FortuneSpinWheel
