#pragma once
// FortuneSpinWheel: a wheel of six 60-degree segments. A spin gives the disc a random speed
// that slows in two stages until it stops; the segment under the final angle is won, its
// picture pulses, a reward panel shows it, then the wheel resets and hides its own object.
//
//   Entry points   StartSpin (the spin button's binding), HandleReward, Reset
//   Hooks          first frame: fills the segments; every frame: the spin, or the pulse
//   Routine        ShowRewardMenu(seconds): owned by the wheel, started at the stop; it ends
//                  with the wheel's object (hidden or destroyed) or when it closes the wheel
//
// Added by the scene data; destroyed with its object. The scene data sets the disc, the
// panel with its text and image, the spin button and six rewards, pictures and count
// labels. Lists of other lengths than six are used as far as they go: a segment without
// its picture, label or reward is skipped, and the first such gap is logged as an error.

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "wheel/RewardData.h"

#include <vector>

namespace FortuneSpinWheel {

class FortuneSpinWheel : public Component {
public:
    std::vector<Ref<RewardData>> m_RewardData; // the six rewards, in segment order
    Ref<Image> m_CircleBase;                   // the disc; its local rotation is the wheel's angle
    std::vector<Ref<Image>> m_RewardPictures;  // the six segment pictures
    std::vector<Ref<Text>> m_RewardCounts;     // the six segment count labels
    Ref<SceneObject> m_RewardPanel;            // announces the won reward
    Ref<Text> m_RewardFinalText;               // the won count on the panel
    Ref<Image> m_RewardFinalImage;             // the won picture on the panel
    bool m_IsSpinning = false;                 // state (hidden): from the spin's start to its stop
    bool ActiveSpine = false;                  // scene-set; nothing reads it
    float m_SpinSpeed = 0;                     // state (hidden): in units of 100 degrees per second
    float m_Rotation = 0;                      // state (hidden): the disc's angle, not wrapped
    Ref<Image> m_SpinButton;                   // its object is hidden during a spin
    int m_RewardNumber = -1;                   // state (hidden): the won segment 0..5, or -1

    void StartSpin();
    void HandleReward();
    void Reset();

protected:
    void OnStart() override;
    void OnUpdate() override;
    // The editor shows every field but the four of the spin's state.
    void OnInspect(Inspection& inspection) override;

private:
    Routine ShowRewardMenu(int seconds);
    void SpinFrame(float dt);
    void Stop();
    // Segment i's picture, label or reward, or nullptr (logged once) when it is missing.
    Image* Picture(std::size_t i);
    Text* Count(std::size_t i);
    RewardData* Reward(std::size_t i);
    void ReportMissing(const char* list, std::size_t i);

    bool reportedMissing_ = false;
};

} // namespace FortuneSpinWheel
