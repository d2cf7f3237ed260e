/*
 * Answers game events with sound, vibration and music. OnCreate prepares the music source, the cue
 * map and the voices; Subscribe then attaches Play and ApplyMusicSetting to the current services.
 * Play notes when the voice it used will fall quiet, and QuietestVoice compares those times for
 * the next sound. ApplyMusicSetting records whether music is wanted and starts it if needed, while
 * OnFrame moves the volume towards that wish and pauses the music at silence.
 */
#include "host/FeedbackPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/GameServices.h"
#include "host/GameBootstrap.h"
#include "host/Haptics.h"

namespace Brimwell::Runtime {

namespace {

// A function-local static is built on first use, so UseServicesLookup can replace the lookup
// before a player exists.
std::function<std::shared_ptr<Core::GameServices>()>& ServicesLookup() {
    static std::function<std::shared_ptr<Core::GameServices>()> lookup = &GameBootstrap::Services;
    return lookup;
}

std::shared_ptr<Core::GameServices> CurrentServices() {
    const auto& lookup = ServicesLookup();
    return lookup ? lookup() : nullptr;
}

}  // namespace

void FeedbackPlayer::UseServicesLookup(std::function<std::shared_ptr<Core::GameServices>()> lookup) {
    ServicesLookup() = lookup ? std::move(lookup) : &GameBootstrap::Services;
}

void FeedbackPlayer::OnCreate() {
    if (!setup_.musicSource && setup_.musicClip) {
        auto& music = Object().Add<Engine::AudioSource>();
        music.SetClip(setup_.musicClip);
        music.SetVolume(setup_.musicClipVolume);
        music.SetLoop(true);
        // Stored in the setup, so the rest of the class treats this source like one the scene
        // supplied.
        setup_.musicSource = &music;
    }
    if (Engine::AudioSource* music = setup_.musicSource.Get()) {
        // The full volume must be read before the source is silenced: it is the target of each
        // fade-in and the scale of each fade step.
        musicVolume_ = music->Volume();
        music->SetVolume(0.0f);
    }
    for (const auto& row : setup_.cues) {
        // Assignment lets a later row replace an earlier one for the same cue. The pointers lead
        // into setup_.cues, so that vector must not be resized or replaced while they are in use.
        if (row) byCue_[row->cue] = &*row;
    }
    // A count of 0 or less still gives one voice, because Play indexes voices_ with whatever
    // QuietestVoice returns.
    const std::int32_t count = std::max<std::int32_t>(1, setup_.effectVoices);
    voices_.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) voices_.push_back(&Object().Add<Engine::AudioSource>());
    voiceQuietAt_.assign(voices_.size(), 0.0f);
}

void FeedbackPlayer::OnEnabled() { Subscribe(); }

void FeedbackPlayer::OnStart() { Subscribe(); }

void FeedbackPlayer::OnDisabled() { Unsubscribe(); }

void FeedbackPlayer::Subscribe() {
    std::shared_ptr<Core::GameServices> services = CurrentServices();
    // OnEnabled and OnStart both come here. When the container is unchanged the second call does
    // nothing, which keeps one cue from being played twice.
    if (!services || services == subscribed_) return;
    Unsubscribe();
    subscribed_ = services;
    cueHandle_ = services->Feedback().Cue.Add([this](Core::FeedbackCue cue) { Play(cue); });
    settingsHandle_ = services->Settings().Changed.Add([this] { ApplyMusicSetting(); });
    // Applies the switch as it stands now, without waiting for the first change event.
    ApplyMusicSetting();
}

void FeedbackPlayer::Unsubscribe() {
    if (subscribed_ == nullptr) return;
    // The handlers capture this player, so they are removed while the container is still held,
    // before the reset gives up its share.
    subscribed_->Feedback().Cue.Remove(cueHandle_);
    subscribed_->Settings().Changed.Remove(settingsHandle_);
    subscribed_.reset();
    cueHandle_ = 0;
    settingsHandle_ = 0;
}

bool FeedbackPlayer::MusicPlaying() const {
    const Engine::AudioSource* music = setup_.musicSource.Get();
    return music != nullptr && music->IsPlaying();
}

void FeedbackPlayer::Play(Core::FeedbackCue cue) {
    if (subscribed_ == nullptr) return;
    const auto found = byCue_.find(cue);
    if (found == byCue_.end()) return;
    const CueEntry& row = *found->second;
    const Core::SettingsService& settings = subscribed_->Settings();

    if (settings.SfxEnabled() && !row.clips.empty()) {
        const int pick = Engine::Random::Range(0, static_cast<int>(row.clips.size()));
        if (const auto& clip = row.clips[static_cast<std::size_t>(pick)]) {
            const int voice = QuietestVoice();
            Engine::AudioSource& source = *voices_[static_cast<std::size_t>(voice)];
            // A variation of 1 or more could reach a pitch of 0 or below: no speed, an endless voice.
            const float pitch =
                std::max(MinimumPitch, 1.0f + Engine::Random::Range(-row.pitchVariation, row.pitchVariation));
            source.SetPitch(pitch);
            // clamp would pass a NaN through, so NaN is turned into silence separately.
            source.PlayOneShot(clip, std::isnan(row.volume) ? 0.0f : std::clamp(row.volume, 0.0f, 1.0f));
            float& quietAt = voiceQuietAt_[static_cast<std::size_t>(voice)];
            // Pitch scales the duration: a 2 s clip at pitch 0.8 started at time 10 ends at 12.5.
            // The max keeps a longer sound already on this voice from being forgotten.
            quietAt = std::max(quietAt, Engine::Time::UnscaledTime() + clip->Length() / source.Pitch());
        }
    }
    // Outside the sound block, so a cue still vibrates when effects are off or its clip is
    // missing.
    if (settings.HapticsEnabled() && row.haptic != HapticStrength::None) Haptics::Pulse(row.haptic);
}

int FeedbackPlayer::QuietestVoice() const {
    if (voiceQuietAt_.size() <= 1) return 0;
    std::size_t best = 0;
    for (std::size_t i = 1; i < voiceQuietAt_.size(); ++i)
        if (voiceQuietAt_[i] < voiceQuietAt_[best]) best = i;
    return static_cast<int>(best);
}

void FeedbackPlayer::ApplyMusicSetting() {
    Engine::AudioSource* music = setup_.musicSource.Get();
    if (music == nullptr || !music->Clip() || subscribed_ == nullptr) return;
    musicWanted_ = subscribed_->Settings().MusicEnabled();
    // Switching off does nothing further here: OnFrame fades the music out and pauses it.
    if (musicWanted_ && !music->IsPlaying()) {
        // A position past 0 means the music was paused midway, so it resumes from there.
        if (music->Time() > 0.0f) music->UnPause();
        else music->Play();
    }
}

void FeedbackPlayer::OnFrame() {
    Engine::AudioSource* music = setup_.musicSource.Get();
    if (music == nullptr || !music->IsPlaying()) return;
    const float target = musicWanted_ ? musicVolume_ : 0.0f;
    // Scaled by the full volume, so a whole fade takes MusicFadeSeconds whatever that volume is:
    // at 0.5, a frame of 0.08 s moves it by 0.05.
    const float step = musicVolume_ * Engine::Time::UnscaledDeltaTime() / MusicFadeSeconds;
    const float volume = music->Volume();
    // Within one step the volume lands exactly on the target, so it neither overshoots nor swings
    // around it, and a fade-out reaches the 0 tested below.
    const float next = std::abs(target - volume) <= step ? target : volume + (target > volume ? step : -step);
    music->SetVolume(next);
    if (!musicWanted_ && music->Volume() <= 0.0f) music->Pause();
}

bool FeedbackPlayer::HasSound(Core::FeedbackCue cue) const {
    return std::any_of(setup_.cues.begin(), setup_.cues.end(), [cue](const std::optional<CueEntry>& row) {
        return row && row->cue == cue &&
               std::any_of(row->clips.begin(), row->clips.end(), [](const auto& clip) { return clip != nullptr; });
    });
}

HapticStrength FeedbackPlayer::HapticFor(Core::FeedbackCue cue) const {
    for (const auto& row : setup_.cues)
        if (row && row->cue == cue) return row->haptic;
    return HapticStrength::None;
}

}  // namespace Brimwell::Runtime
