/*
 * Keeps a source's playback as flags, and its recent one-shots in a bounded list.
 */
#include "platform/audio/Audio.h"

#include "platform/scene/World.h"

void AudioSource::OnEnable() {
    if (playOnAwake && clip && !playing_) Play();
}

void AudioSource::Play() {
    playing_ = true;
    paused_ = false;
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
}

void AudioSource::Pause() { paused_ = true; }

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::PlayOneShot(const AudioClipPtr& shot, float) {
    if (!shot) return;
    constexpr std::size_t kKept = 32;
    // The oldest clip makes room: after 33 one-shots the list holds the 2nd to the 33rd, while
    // oneShotCount_ is 33.
    if (oneShots_.size() == kKept) oneShots_.erase(oneShots_.begin());
    oneShots_.push_back(shot);
    ++oneShotCount_;
}

// The engine-wide pause is read at each call and leaves paused_ alone.
bool AudioSource::IsPlaying() const { return playing_ && !paused_ && !GetWorld().audio.paused; }
