#pragma once
// The stored cue table of the sound player: one JSON object whose "cues" array holds one row per cue,
// naming the cue and the haptic by member name and the clips by file name under the sound folder:
//
//   {"cues": [{"cue": "CorrectPour", "clips": ["chime_1.wav", "chime_2.wav"], "volume": 0.8,
//              "pitchVariation": 0.03, "haptic": "Medium"}, ...]}
//
// Missing keys keep the row defaults. Reading never refuses a row that names a known cue: it warns
// ("[Sound] ...") about a second row for a cue (both are kept; the player plays the later one), a volume
// outside 0..1 (clamped), a clip that cannot be read (kept as a missing clip, so its pick plays
// nothing), an unknown haptic (None) and a value of the wrong type (the default). A row that is not an
// object or names no known cue is kept as a missing row, with a warning. A value quoted in a warning is
// cut to its first 100 bytes.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "host/FeedbackPlayer.h"

namespace Brimwell::Runtime {

class FeedbackCueTable {
public:
    FeedbackCueTable() = delete;

    // Finds a clip by its file name; null with the reason in `error` when it cannot be read.
    using ClipFinder = std::function<std::shared_ptr<const Engine::AudioClip>(const std::string& name, std::string& error)>;

    struct Contents {
        std::vector<std::optional<FeedbackPlayer::CueEntry>> rows;
        std::vector<std::string> warnings;
    };

    // False, with the reason in `error`, when the text is not JSON, nests deeper than 64 levels or has no
    // "cues" array.
    static bool TryRead(std::string_view text, const ClipFinder& clips, Contents& contents, std::string& error);
    // The table `name` of the sound folder (engine ClipLibrary), its clips found there too.
    static bool TryLoad(const std::string& name, Contents& contents, std::string& error);

    // The cue of that member name ("CorrectPour"), or none.
    static std::optional<Core::FeedbackCue> CueNamed(std::string_view name);
    // Every cue, in number order.
    static std::vector<Core::FeedbackCue> AllCues();
};

}  // namespace Brimwell::Runtime
