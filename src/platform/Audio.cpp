/*
 * Models playback as two flags, started and paused.
 */
#include "platform/Audio.h"

#include "platform/World.h"

void AudioSource::OnEnable() {
    // The playing_ test keeps a source that is enabled again while started from going through
    // Play, which would clear its pause.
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
    if (shot) oneShots_.push_back(shot);
}

bool AudioSource::IsPlaying() const { return playing_ && !paused_ && !GetWorld().audio.paused; }
