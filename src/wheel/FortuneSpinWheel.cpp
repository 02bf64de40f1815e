/*
 * A spin is driven frame by frame: StartSpin draws a speed, SpinFrame slows and turns the disc,
 * and Stop converts the final angle into a segment number. That number, m_RewardNumber, links the
 * parts: while it is not -1 OnUpdate pulses the winning picture, and ShowRewardMenu takes its
 * reward from it. Reset puts it back to -1 and returns the button, after which the routine hides
 * the wheel. The lists are read through Picture, Count and Reward, which check the index and the
 * entry.
 */
#include "wheel/FortuneSpinWheel.h"

#include "platform/scene/Inspector.h"
#include "platform/scene/World.h"

#include <cmath>
#include <string>

namespace FortuneSpinWheel {

namespace {
constexpr int kSegments = 6;
constexpr float kSegmentDegrees = 60.0f;
} // namespace

void FortuneSpinWheel::OnStart() {
    m_Rotation = 0;
    m_IsSpinning = false;
    m_RewardNumber = -1;
    for (std::size_t i = 0; i < m_RewardData.size(); ++i) {
        RewardData* reward = Reward(i);
        if (!reward) continue;
        if (Image* picture = Picture(i)) picture->sprite = reward->m_Icon;
        Text* label = Count(i);
        if (!label) continue;
        // A count of 10 reads "+10"; a count of zero or less hides the label's object instead of
        // showing "+0".
        if (reward->m_Count < 1) {
            label->Owner().SetActive(false);
        } else {
            label->text = "+" + std::to_string(reward->m_Count);
        }
    }
}

void FortuneSpinWheel::OnInspect(Inspection& i) {
    i.Field("m_RewardData", m_RewardData);
    i.Field("m_CircleBase", m_CircleBase);
    i.Field("m_RewardPictures", m_RewardPictures);
    i.Field("m_RewardCounts", m_RewardCounts);
    i.Field("m_RewardPanel", m_RewardPanel);
    i.Field("m_RewardFinalText", m_RewardFinalText);
    i.Field("m_RewardFinalImage", m_RewardFinalImage);
    i.Field("ActiveSpine", ActiveSpine);
    i.Field("m_SpinButton", m_SpinButton);
}

void FortuneSpinWheel::StartSpin() {
    if (m_IsSpinning) return;
    // One unit is 100 degrees per second, so a spin starts at 400 to 1400. Starting from 14, it
    // takes 3 s to fall to 2 at a rate of 4 per second, then about 6.7 s to reach zero at 0.3 per
    // second.
    m_SpinSpeed = GetWorld().random.Range(4.0f, 14.0f);
    m_IsSpinning = true;
    m_RewardNumber = -1; // ends the pulse of an earlier win
    m_SpinButton->Owner().SetActive(false);
}

void FortuneSpinWheel::OnUpdate() {
    const float dt = GetWorld().time.deltaTime;
    if (m_IsSpinning) {
        SpinFrame(dt);
        return;
    }
    if (m_RewardNumber == -1) return;
    if (Image* won = Picture(static_cast<std::size_t>(m_RewardNumber))) {
        // The scale swings between 0.8 and 1.2, about 1.6 times per second.
        const float scale = 1.0f + 0.2f * static_cast<float>(std::sin(10.0 * GetWorld().time.time));
        won->Owner().transform.localScale = {scale, scale, scale};
    }
}

void FortuneSpinWheel::SpinFrame(float dt) {
    m_RewardPanel->SetActive(false);
    // Exactly 2 already takes the slow rate.
    m_SpinSpeed -= dt * (m_SpinSpeed > 2.0f ? 4.0f : 0.3f);
    // The speed has already been reduced for this frame, so the last step before the stop can turn
    // the disc back by a tiny amount.
    m_Rotation += dt * 100.0f * m_SpinSpeed;
    m_CircleBase->Owner().transform.localRotation = Quaternion::Euler(0, 0, m_Rotation);
    // The pictures are set upright after the disc has turned, because the turn would otherwise
    // tilt them with it.
    for (std::size_t i = 0; i < kSegments; ++i) {
        if (Image* picture = Picture(i)) picture->Owner().transform.SetRotation(Quaternion::Identity());
    }
    if (m_SpinSpeed <= 0) Stop();
}

void FortuneSpinWheel::Stop() {
    m_SpinSpeed = 0;
    m_IsSpinning = false;
    // The angle accumulates over several turns, so whole turns are removed first. A final angle of
    // 1000 leaves 280, and 280 / 60 truncates to segment 4. The remainder stays below 360, which
    // keeps the number within 0 to 5.
    const float r = std::fmod(m_Rotation, 360.0f);
    m_RewardNumber = static_cast<int>(r / kSegmentDegrees);
    StartRoutine(ShowRewardMenu(1));
    HandleReward();
}

void FortuneSpinWheel::HandleReward() {
    RewardData* reward = m_RewardNumber >= 0 ? Reward(static_cast<std::size_t>(m_RewardNumber)) : nullptr;
    if (!reward) return;
    // The hub keeps no balance: coins and gems are recognised and grant nothing.
    [[maybe_unused]] const bool known = reward->m_Type == "coin" || reward->m_Type == "gem";
}

Routine FortuneSpinWheel::ShowRewardMenu(int seconds) {
    // The won record, kept for the whole routine.
    Ref<RewardData> won;
    if (m_RewardNumber >= 0) won = Reward(static_cast<std::size_t>(m_RewardNumber));
    co_await WaitSeconds{static_cast<double>(seconds)};
    if (won->m_Type != "nothing") {
        m_RewardPanel->SetActive(true);
        m_RewardFinalText->text = std::to_string(won->m_Count);
        m_RewardFinalImage->sprite = won->m_Icon;
        co_await WaitSeconds{2.0};
        co_await WaitSeconds{0.1};
    } else {
        co_await WaitSeconds{0.1};
    }
    // Reset comes before the object is hidden, so the wheel is at angle zero with its button
    // active the next time it is shown. This point is reached about 3.1 s after the stop with a
    // reward panel, or 1.1 s without one.
    Reset();
    co_await WaitSeconds{0.1};
    Owner().SetActive(false);
}

void FortuneSpinWheel::Reset() {
    m_Rotation = 0;
    m_CircleBase->Owner().transform.localRotation = Quaternion::Identity();
    m_IsSpinning = false;
    m_RewardNumber = -1;
    m_SpinButton->Owner().SetActive(true);
    m_RewardPanel->SetActive(false);
}

Image* FortuneSpinWheel::Picture(std::size_t i) {
    // An index past the end and an empty entry are treated alike: both give nullptr and a report.
    Image* picture = i < m_RewardPictures.size() ? m_RewardPictures[i].Get() : nullptr;
    if (!picture) ReportMissing("m_RewardPictures", i);
    return picture;
}

Text* FortuneSpinWheel::Count(std::size_t i) {
    Text* label = i < m_RewardCounts.size() ? m_RewardCounts[i].Get() : nullptr;
    if (!label) ReportMissing("m_RewardCounts", i);
    return label;
}

RewardData* FortuneSpinWheel::Reward(std::size_t i) {
    RewardData* reward = i < m_RewardData.size() ? m_RewardData[i].Get() : nullptr;
    if (!reward) ReportMissing("m_RewardData", i);
    return reward;
}

void FortuneSpinWheel::ReportMissing(const char* list, std::size_t i) {
    // One flag covers all three lists. SpinFrame asks for six pictures every frame, so an
    // unlimited report would flood the log during a spin.
    if (reportedMissing_) return;
    reportedMissing_ = true;
    GetWorld().log.Error(std::string("FortuneSpinWheel on '") + Owner().name + "': " + list + " has no entry " +
                         std::to_string(i) + " (the wheel needs six segments)");
}

} // namespace FortuneSpinWheel
