#pragma once
// The one seam between the game's sound and the mixer. A back end makes voices; each voice has one
// main sound (played from the start, paused keeping its position, resumed, looped, with a live volume
// and pitch) and any number of one-shots layered over it, each with the volume and pitch it was given
// when it started. Back ends: OpenAL Soft on a device or on the offline loopback device, and a silent one
// that keeps the voices' state without a device. Main thread only; a voice must not outlive its back end.
#include <memory>

#include "engine/audio/AudioClip.h"

namespace Brimwell::Engine {

class IAudioVoice {
public:
    virtual ~IAudioVoice() = default;

    // Starts `clip` from its beginning as the main sound, replacing the one before.
    virtual void Play(std::shared_ptr<const AudioClip> clip) = 0;
    // Holds the main sound where it is; Resume carries on from there. Neither does anything when there
    // is nothing to hold or to carry on.
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    // Ends the main sound and rewinds it.
    virtual void Stop() = 0;
    // The main sound is playing (not paused, not ended).
    virtual bool IsPlaying() const = 0;
    // Seconds into the main sound's clip; kept while paused, 0 when stopped or ended.
    virtual float Position() const = 0;

    // Apply to the main sound at once, and to one-shots started later through their defaults.
    virtual void SetVolume(float volume) = 0;  // 0..1
    virtual void SetPitch(float pitch) = 0;    // above 0; 1 is the clip's own speed
    virtual void SetLoop(bool loop) = 0;

    // Plays `clip` once over whatever the voice still plays, at `volume` (0..1) and `pitch` (above 0);
    // later volume and pitch changes of the voice leave it as it started.
    virtual void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volume, float pitch) = 0;
};

class IAudioBackend {
public:
    virtual ~IAudioBackend() = default;
    // A new voice, silent until told to play. Make voices once, up front: a voice may take mixer sources.
    virtual std::unique_ptr<IAudioVoice> CreateVoice() = 0;
    // True when sound reaches a device (or the loopback buffer); false for the silent back end.
    virtual bool IsAudible() const = 0;

    // While the application is in the background nothing may sound: Suspend holds every voice where it
    // is (main sounds and one-shots), and Unsuspend carries on exactly what was held. The voices' own
    // state is left as the game set it: a held voice still counts as playing, one the game paused
    // stays paused after the hold, and one started, resumed or given a one-shot during the hold starts
    // sounding only when it ends. Calling either twice is the same as once.
    virtual void Suspend() = 0;
    virtual void Unsuspend() = 0;
    virtual bool IsSuspended() const = 0;
};

}  // namespace Brimwell::Engine
