#pragma once
// How a scene makes its sound player: the cue table and the music clip read through the asset door
// (the table's clips from the sound folder of engine ClipLibrary), every warning of the table and every
// clip that cannot be read logged as a "[Sound] ..." warning. A missing table or music clip leaves the
// player without cues or without music, never without a start.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SceneObject.h"
#include "host/FeedbackPlayer.h"

namespace Brimwell::Runtime {

// The rows of the cue table asset ("sounds/cues.json"); none, with an error logged, when it cannot be
// read or is no table.
std::vector<std::optional<FeedbackPlayer::CueEntry>> LoadCueTable(std::string_view assetName);
// The clip of a WAV asset ("sounds/music_loop.wav"); null, with a warning logged, when it cannot be read.
std::shared_ptr<const Engine::AudioClip> LoadSoundClip(std::string_view assetName);
// Start reading those on a worker thread; the loads above then take the result (and log what it found),
// or load themselves when nothing was started under the asset door's root.
void PreloadCueTable(std::string_view assetName);
void PreloadSoundClip(std::string_view assetName);

struct FeedbackPlayerSceneFields {
    std::string cueTable = "sounds/cues.json";
    std::string musicClip;  // empty for no music
    float musicVolume = 1.0f;
    std::int32_t effectVoices = 6;
};

// Loads what the fields name and adds the player (and with it its music source) to `object`.
FeedbackPlayer& AddFeedbackPlayer(Engine::SceneObject& object, const FeedbackPlayerSceneFields& fields);

}  // namespace Brimwell::Runtime
