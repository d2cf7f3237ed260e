#pragma once
// Registers the sound player for scene descriptions:
//   FeedbackPlayer  "cues"         asset name of the cue table ("sounds/cues.json"; null: no cues)
//                   "musicClip"    asset name of the music's WAV ("sounds/music_loop.wav"; null: no music)
//                   "musicVolume"  the music's full volume, 0 to 1 (default 1)
//                   "effectVoices" number of effect voices (default 6; at least one is made)
// The table and the clip are read when the field is set; what cannot be read is logged and left out.
#include "host/ComponentRegistry.h"

namespace Brimwell::Runtime {

void RegisterSoundComponents(ComponentRegistry& registry);

}  // namespace Brimwell::Runtime
