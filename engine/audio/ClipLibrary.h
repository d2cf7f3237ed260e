#pragma once
// Clips by file name under the sound folder, read through the asset door, decoded once and shared:
// Find("pour_short.wav") reads <root>/pour_short.wav. Any thread may call it (start-up reads the cue
// table's clips on a worker).
#include <memory>
#include <string>

#include "engine/assets/AssetReader.h"
#include "engine/audio/AudioClip.h"

namespace Brimwell::Engine {

class ClipLibrary {
public:
    // The folder holding the clips; defaults to $BRIMWELL_SOUNDS, else the "sounds" folder of the asset door.
    static void SetRoot(const std::string& folder);
    static std::string Root();
    // Null, with the reason in `error`, when the name is not a plain file name (letters, digits, '_',
    // '-', '.'; no folders), the file is missing or it is not a WAV. A failure is not remembered: the
    // next Find tries the file again.
    static std::shared_ptr<const AudioClip> Find(const std::string& name, std::string& error);
    // Another file of the sound folder as text (the cue table); false with the reason in `error`.
    static bool ReadText(const std::string& name, std::string& text, std::string& error);
    // The asset reader rooted at the sound folder.
    static std::shared_ptr<IAssetReader> Reader();
    static void Clear();
};

}  // namespace Brimwell::Engine
