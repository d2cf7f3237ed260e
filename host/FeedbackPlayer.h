#pragma once
// The scene component that makes the game's cues heard and felt and plays the background music.
//
// It listens to the feedback router's Cue and the settings' Changed of the running game services: from
// when it is enabled (and again when it starts, in case the services came up in between) until it is
// disabled, and to one container at a time. For each cue it looks up the cue table, plays one of the
// row's clips on the least busy of a fixed pool of effect voices (made once, on the player's object,
// when the player is created) with a slight random pitch, and passes the row's haptic to Haptics. The
// sound and vibration switches are read at the moment of each cue. The music follows the music switch,
// fading in and out over MusicFadeSeconds and pausing (keeping its place) when faded out.
//
// Main thread only; cues arrive synchronously from the game events that raise them.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "core/Event.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/feedback/FeedbackCue.h"
#include "host/HapticStrength.h"

namespace Brimwell::Core {
class GameServices;
}

namespace Brimwell::Runtime {

class FeedbackPlayer final : public Engine::Component {
public:
    // One row of the cue table.
    struct CueEntry {
        Core::FeedbackCue cue = Core::FeedbackCue::Tap;
        // Alternatives, one picked at random each time; a null entry is a clip that could not be read.
        std::vector<std::shared_ptr<const Engine::AudioClip>> clips;
        float volume = 1.0f;           // of the one-shot, 0..1
        float pitchVariation = 0.05f;  // the pitch is 1 +- up to this
        HapticStrength haptic = HapticStrength::None;
    };

    // What the scene gives the player; read once, when it is created.
    struct Setup {
        // Plays the music with its clip and full volume as authored; none silences the music.
        Engine::Ref<Engine::AudioSource> musicSource;
        // Without a music source: the clip and full volume of the looping one the player then makes on
        // its own object when it is created. No clip, no music.
        std::shared_ptr<const Engine::AudioClip> musicClip;
        float musicClipVolume = 1.0f;
        std::int32_t effectVoices = 6;  // at least one voice is made
        // Rows in table order; an empty optional is a missing row.
        std::vector<std::optional<CueEntry>> cues;
    };

    static constexpr float MusicFadeSeconds = 0.8f;
    // The lowest pitch a one-shot is sent with, whatever the row's variation.
    static constexpr float MinimumPitch = 0.05f;

    // Where the player finds the running game services (null while none run); by default, and after
    // null, the host's (GameBootstrap::Services). The player shares the container it follows, so it can
    // always let go of it.
    static void UseServicesLookup(std::function<std::shared_ptr<Core::GameServices>()> lookup);

    FeedbackPlayer() = default;
    explicit FeedbackPlayer(Setup setup) : setup_(std::move(setup)) {}

    // The scene fields; set them before the player is added to its object.
    Setup& SceneFields() noexcept { return setup_; }

    // A music source is present and playing.
    bool MusicPlaying() const;
    // Handler of the router's Cue.
    void Play(Core::FeedbackCue cue);
    // Handler of the settings' Changed.
    void ApplyMusicSetting();
    // Some row for the cue has at least one clip that could be read (for tools).
    bool HasSound(Core::FeedbackCue cue) const;
    // The haptic of the first row for the cue, or None (for tools).
    HapticStrength HapticFor(Core::FeedbackCue cue) const;
    // The voice whose latest sound ends first; ties to the lowest index.
    int QuietestVoice() const;

    std::size_t VoiceCount() const noexcept { return voices_.size(); }
    Engine::AudioSource& Voice(std::size_t index) const { return *voices_.at(index); }
    const std::vector<float>& VoiceQuietAt() const noexcept { return voiceQuietAt_; }
    float MusicVolume() const noexcept { return musicVolume_; }
    bool MusicWanted() const noexcept { return musicWanted_; }
    Engine::AudioSource* MusicSource() const noexcept { return setup_.musicSource.Get(); }
    Core::GameServices* Subscribed() const noexcept { return subscribed_.get(); }

protected:
    void OnCreate() override;
    void OnEnabled() override;
    void OnStart() override;
    void OnDisabled() override;
    void OnFrame() override;

private:
    void Subscribe();
    void Unsubscribe();

    Setup setup_;
    std::map<Core::FeedbackCue, const CueEntry*> byCue_;
    std::vector<Engine::AudioSource*> voices_;
    std::vector<float> voiceQuietAt_;
    std::shared_ptr<Core::GameServices> subscribed_;
    Brimwell::Event<Core::FeedbackCue>::Handle cueHandle_ = 0;
    Brimwell::Event<>::Handle settingsHandle_ = 0;
    float musicVolume_ = 1.0f;
    bool musicWanted_ = false;
};

}  // namespace Brimwell::Runtime
