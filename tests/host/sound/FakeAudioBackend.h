/*
 * Lets sound tests look at what was sent to the audio layer without a device. The back end makes a
 * state record for each voice, keeps one reference and hands the other to the voice, so what the
 * voice is told can be read through the back end, even after the voice is gone. A scope object
 * puts the back end in place before the code under test makes its voices and takes it out at the
 * end. Silent clips of a chosen length complete the set.
 */
#pragma once
// An audio back end that plays nothing and records everything: the one-shots each voice was given with
// their volume and pitch, and a main sound whose position a test sets by hand.
#include "engine/audio/Audio.h"
#include "engine/audio/AudioBackend.h"

#include <memory>
#include <vector>

namespace Brimwell::Testing {

struct OneShotRecord {
    std::shared_ptr<const Engine::AudioClip> clip;
    float volume;
    float pitch;
};

// Time does not pass in here: position stays where Play, Stop or the test put it. The counter
// plays rises on each Play, while pauses and resumes count just the calls that changed something.
struct FakeVoiceState {
    std::shared_ptr<const Engine::AudioClip> clip;
    bool playing = false;
    float position = 0;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    int plays = 0;
    int pauses = 0;
    int resumes = 0;
    std::vector<OneShotRecord> oneShots;
};

class FakeVoice final : public Engine::IAudioVoice {
public:
    explicit FakeVoice(std::shared_ptr<FakeVoiceState> state) : state_(std::move(state)) {}
    void Play(std::shared_ptr<const Engine::AudioClip> clip) override {
        state_->clip = std::move(clip);
        state_->playing = true;
        state_->position = 0;
        ++state_->plays;
    }
    void Pause() override {
        if (!state_->playing) return;
        state_->playing = false;
        ++state_->pauses;
    }
    void Resume() override {
        // Resuming needs a position above 0. After Play and Pause at position 0 this does nothing,
        // so a test that wants a resume must first move the position, for example to 12.5.
        if (state_->playing || state_->position <= 0) return;
        state_->playing = true;
        ++state_->resumes;
    }
    void Stop() override {
        state_->playing = false;
        state_->position = 0;
    }
    bool IsPlaying() const override { return state_->playing; }
    float Position() const override { return state_->position; }
    void SetVolume(float volume) override { state_->volume = volume; }
    void SetPitch(float pitch) override { state_->pitch = pitch; }
    void SetLoop(bool loop) override { state_->loop = loop; }
    void PlayOneShot(std::shared_ptr<const Engine::AudioClip> clip, float volume, float pitch) override {
        state_->oneShots.push_back({std::move(clip), volume, pitch});
    }

private:
    std::shared_ptr<FakeVoiceState> state_;
};

class FakeAudioBackend final : public Engine::IAudioBackend {
public:
    std::vector<std::shared_ptr<FakeVoiceState>> voices;

    std::unique_ptr<Engine::IAudioVoice> CreateVoice() override {
        // Records are added in order of creation and never removed, so an index stays valid and
        // names the same voice for the whole test.
        voices.push_back(std::make_shared<FakeVoiceState>());
        return std::make_unique<FakeVoice>(voices.back());
    }
    bool IsAudible() const override { return false; }
    void Suspend() override { suspended = true; }
    void Unsuspend() override { suspended = false; }
    bool IsSuspended() const override { return suspended; }

    bool suspended = false;

    std::size_t OneShotCount() const {
        std::size_t count = 0;
        for (const auto& voice : voices) count += voice->oneShots.size();
        return count;
    }
};

// Installs a fake back end for the life of the guard.
struct FakeAudioScope {
    std::shared_ptr<FakeAudioBackend> backend = std::make_shared<FakeAudioBackend>();
    FakeAudioScope() { Engine::Audio::Use(backend); }
    ~FakeAudioScope() { Engine::Audio::Use(nullptr); }
    // A copy would take the back end out when it was destroyed, while the first guard still
    // counted on it.
    FakeAudioScope(const FakeAudioScope&) = delete;
    FakeAudioScope& operator=(const FakeAudioScope&) = delete;
};

// A clip of `seconds` of silence at 1000 Hz, so lengths are exact.
inline std::shared_ptr<const Engine::AudioClip> ClipOf(float seconds, std::string name = "clip") {
    // The samples are zeros, and their number is the length in milliseconds, rounded down: 0.5 s
    // gives 500 samples.
    return std::make_shared<const Engine::AudioClip>(std::move(name), 1000,
                                                     std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 1000)));
}

}  // namespace Brimwell::Testing
