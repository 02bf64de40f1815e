#pragma once
// Audio: clips and sources. Headless: sources keep their state (what plays, at what
// volume, paused or not) for tests and a future audio backend to read.
//
//   AudioClip       an asset; shared by the sources that play it
//   AudioSource     a component: clip, volume, Play, PlayOneShot, Pause, UnPause, Stop
//   AudioSettings::paused (World::audio) pauses every source of the engine

#include "platform/scene/Component.h"

#include <memory>
#include <string>
#include <vector>

struct AudioClip {
    std::string name;
    float length = 1.0f; // seconds
};
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioSource : public Component {
public:
    AudioClipPtr clip;       // default none: what Play() plays
    float volume = 1.0f;     // default 1
    bool loop = false;       // default false
    bool playOnAwake = true; // default true: Play() when enabled, if a clip is set

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // Plays `shot` once on top of what the source plays; nothing for a missing clip.
    void PlayOneShot(const AudioClipPtr& shot, float volumeScale = 1.0f);

    // Queries.
    [[nodiscard]] bool IsPlaying() const; // playing, not paused, engine audio not paused
    [[nodiscard]] bool IsPaused() const { return paused_; }
    [[nodiscard]] bool HasStarted() const { return playing_; }
    // The most recent one-shots played, oldest first (for tests and printouts); bounded,
    // so a source that plays for the whole run doesn't grow.
    [[nodiscard]] const std::vector<AudioClipPtr>& OneShots() const { return oneShots_; }
    [[nodiscard]] long OneShotCount() const { return oneShotCount_; }

protected:
    void OnEnable() override;

private:
    bool playing_ = false;
    bool paused_ = false;
    std::vector<AudioClipPtr> oneShots_;
    long oneShotCount_ = 0;
};
