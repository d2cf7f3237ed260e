#pragma once
// A scene component that plays sound: one voice of the current audio back end, made when the component
// is created and released when it is destroyed, so playing never makes a mixer source. The main clip is
// played, paused, resumed and looped at the source's volume and pitch; PlayOneShot layers a clip over
// it with the volume and pitch of that moment. Main thread only.
#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Component.h"

namespace Brimwell::Engine {

class AudioSource final : public Component {
public:
    // The lowest pitch a source takes; a request below it is raised to it (a pitch of 0 or less would
    // stop time for the sound).
    static constexpr float MinimumPitch = 0.01f;

    const std::shared_ptr<const AudioClip>& Clip() const noexcept { return clip_; }
    // The clip Play starts; changing it does not touch what plays now.
    void SetClip(std::shared_ptr<const AudioClip> clip) { clip_ = std::move(clip); }

    float Volume() const noexcept { return volume_; }
    void SetVolume(float volume);  // clamped to 0..1
    float Pitch() const noexcept { return pitch_; }
    void SetPitch(float pitch);    // raised to MinimumPitch
    bool Loop() const noexcept { return loop_; }
    void SetLoop(bool loop);

    // Starts the clip from its beginning; without a clip nothing plays.
    void Play();
    // Holds the clip at its position; UnPause carries on from there.
    void Pause();
    void UnPause();
    void Stop();
    bool IsPlaying() const;
    // Seconds into the clip: kept while paused, 0 when never started, stopped or ended.
    float Time() const;

    // Plays `clip` once over whatever this source still plays, at Volume() x volumeScale and the current
    // pitch; neither is changed for it afterwards. A null clip plays nothing.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);

protected:
    void OnCreate() override;
    void OnDestroyed() override;

private:
    std::unique_ptr<IAudioVoice> voice_;
    std::shared_ptr<const AudioClip> clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
};

}  // namespace Brimwell::Engine
