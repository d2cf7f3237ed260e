/*
 * Forwards a component's sound calls to one back-end voice while keeping the clip, volume, pitch
 * and loop flag itself. The setters therefore work before OnCreate and after OnDestroyed, when
 * there is no voice: they store the value, and OnCreate hands the stored volume, pitch and loop
 * flag to the new voice.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"

namespace Brimwell::Engine {

namespace {

// NaN is caught first because std::clamp would let it through.
float Clamp01(float value) { return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f); }

}  // namespace

void AudioSource::OnCreate() {
    voice_ = Audio::Backend().CreateVoice();
    voice_->SetVolume(volume_);
    voice_->SetPitch(pitch_);
    voice_->SetLoop(loop_);
}

void AudioSource::OnDestroyed() { voice_.reset(); }

void AudioSource::SetVolume(float volume) {
    volume_ = Clamp01(volume);
    if (voice_) voice_->SetVolume(volume_);
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = std::isnan(pitch) ? 1.0f : std::max(pitch, MinimumPitch);
    if (voice_) voice_->SetPitch(pitch_);
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (voice_) voice_->SetLoop(loop_);
}

void AudioSource::Play() {
    if (voice_ && clip_) voice_->Play(clip_);
}

void AudioSource::Pause() {
    if (voice_) voice_->Pause();
}

void AudioSource::UnPause() {
    if (voice_) voice_->Resume();
}

void AudioSource::Stop() {
    if (voice_) voice_->Stop();
}

bool AudioSource::IsPlaying() const { return voice_ && voice_->IsPlaying(); }

float AudioSource::Time() const { return voice_ ? voice_->Position() : 0.0f; }

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!voice_ || !clip) return;
    // With a volume of 0.5 and a scale of 3 the product 1.5 is cut to 1.
    voice_->PlayOneShot(std::move(clip), Clamp01(volume_ * volumeScale), pitch_);
}

}  // namespace Brimwell::Engine
