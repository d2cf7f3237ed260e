#pragma once
// The back end of a machine without sound: nothing is heard, but every voice keeps the state a real one
// would have (what plays, paused or not, the position advancing with the frame clock at the voice's
// pitch, the end of a clip that does not loop), so the game behaves the same with or without a device.
#include "engine/audio/AudioBackend.h"

namespace Brimwell::Engine {

class SilentAudioBackend final : public IAudioBackend {
public:
    std::unique_ptr<IAudioVoice> CreateVoice() override;
    bool IsAudible() const override { return false; }
};

}  // namespace Brimwell::Engine
