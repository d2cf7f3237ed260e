/*
 * Works out playback from a clock instead of mixing: a playing voice keeps a base position and the
 * clock reading it counts from, and derives its position when asked. No timer ends a clip; Settle
 * notices the end, and the queries, Pause and Resume call it first. Suspend and Unsuspend change
 * only the clock that the back end's voices share, so those voices stop and go on together.
 */
#include "engine/audio/SilentAudioBackend.h"

#include <cmath>

#include "engine/core/Time.h"

namespace Brimwell::Engine {

struct SilentAudioBackend::VoiceClock {
    bool suspended = false;
    double suspendedAt = 0;
    double suspendedFor = 0;  // seconds spent suspended before the current hold

    // Suspended at 10 and released at 14, the clock reads 10 throughout the hold; at 15 it reads
    // 15 - 4 = 11.
    double Now() const {
        return (suspended ? suspendedAt : Time::UnscaledTimePrecise()) - suspendedFor;
    }
};

namespace {

class SilentVoice final : public IAudioVoice {
public:
    explicit SilentVoice(std::shared_ptr<const SilentAudioBackend::VoiceClock> clock) : clock_(std::move(clock)) {}

    void Play(std::shared_ptr<const AudioClip> clip) override {
        clip_ = std::move(clip);
        base_ = 0;
        since_ = Now();
        state_ = clip_ ? State::Playing : State::Stopped;
    }
    void Pause() override {
        // Settling first keeps a clip that has already ended from being paused.
        if (Settle() != State::Playing) return;
        base_ = Elapsed();
        state_ = State::Paused;
    }
    void Resume() override {
        if (Settle() != State::Paused) return;
        since_ = Now();
        state_ = State::Playing;
    }
    void Stop() override {
        state_ = State::Stopped;
        base_ = 0;
    }
    bool IsPlaying() const override { return Settle() == State::Playing; }
    float Position() const override {
        switch (Settle()) {
            case State::Paused: return static_cast<float>(base_);
            case State::Playing: {
                const double length = clip_->Length();
                const double at = Elapsed();
                // A 3-second clip looping at 7 seconds reads 1. The length check avoids fmod by
                // zero, which gives NaN.
                return static_cast<float>(loop_ && length > 0 ? std::fmod(at, length) : at);
            }
            case State::Stopped: break;
        }
        return 0.0f;
    }
    void SetVolume(float) override {}
    void SetPitch(float pitch) override {
        if (state_ == State::Playing) {
            // Banks the time played at the old pitch, or the new one would apply to it too. After
            // 2 seconds at pitch 1, 3 more at pitch 2 give 2 + 3 * 2 = 8.
            base_ = Elapsed();
            since_ = Now();
        }
        pitch_ = pitch;
    }
    void SetLoop(bool loop) override { loop_ = loop; }
    void PlayOneShot(std::shared_ptr<const AudioClip>, float, float) override {}

private:
    enum class State { Stopped, Playing, Paused };

    double Now() const { return clock_->Now(); }
    double Elapsed() const { return base_ + (Now() - since_) * pitch_; }
    // A clip that does not loop ends by itself once its length has passed.
    State Settle() const {
        // `clip_` is not null here, because Play enters Playing only with a clip.
        if (state_ == State::Playing && !loop_ && Elapsed() >= clip_->Length()) {
            state_ = State::Stopped;
            base_ = 0;
        }
        return state_;
    }

    std::shared_ptr<const SilentAudioBackend::VoiceClock> clock_;
    std::shared_ptr<const AudioClip> clip_;
    mutable State state_ = State::Stopped;
    mutable double base_ = 0;  // position when last (re)started or paused
    double since_ = 0;         // frame time of that moment
    double pitch_ = 1;
    bool loop_ = false;
};

}  // namespace

SilentAudioBackend::SilentAudioBackend() : clock_(std::make_shared<VoiceClock>()) {}

std::unique_ptr<IAudioVoice> SilentAudioBackend::CreateVoice() { return std::make_unique<SilentVoice>(clock_); }

void SilentAudioBackend::Suspend() {
    // A second Suspend must not move `suspendedAt`, or the halted clock would jump forward.
    if (clock_->suspended) return;
    clock_->suspendedAt = Time::UnscaledTimePrecise();
    clock_->suspended = true;
}

void SilentAudioBackend::Unsuspend() {
    if (!clock_->suspended) return;
    clock_->suspendedFor += Time::UnscaledTimePrecise() - clock_->suspendedAt;
    clock_->suspended = false;
}

bool SilentAudioBackend::IsSuspended() const { return clock_->suspended; }

}  // namespace Brimwell::Engine
