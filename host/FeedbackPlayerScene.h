#pragma once
// How a scene makes its sound player: the player's scene fields, and the assembly that reads the cue
// table and the music clip from the sound folder (engine ClipLibrary), logs every warning of the table
// and every clip it cannot read (a "[Sound] ..." warning with the object as context), and adds the
// music source and the player to the object. A missing table or music clip leaves the player without
// cues or without music, never without a start.
#include <cstdint>
#include <string>

#include "engine/core/SceneObject.h"
#include "host/FeedbackPlayer.h"

namespace Brimwell::Runtime {

struct FeedbackPlayerSceneFields {
    std::string cueTable = "cues.json";  // under the sound folder
    std::string musicClip;               // under the sound folder; empty for no music
    float musicVolume = 1.0f;            // the music's full volume, 0..1
    std::int32_t effectVoices = 6;
};

FeedbackPlayer& AddFeedbackPlayer(Engine::SceneObject& object, const FeedbackPlayerSceneFields& fields);

}  // namespace Brimwell::Runtime
