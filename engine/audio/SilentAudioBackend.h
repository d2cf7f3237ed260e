#pragma once
// The back end of a machine without sound: nothing is heard, but every voice keeps the state a real one
// would have (what plays, paused or not, the position advancing with the frame clock at the voice's
// pitch, the end of a clip that does not loop), so the game behaves the same with or without a device.
// While suspended, the voices' clock stands still.
#include <memory>

#include "engine/audio/AudioBackend.h"

namespace Brimwell::Engine {

class SilentAudioBackend final : public IAudioBackend {
public:
    SilentAudioBackend();

    std::unique_ptr<IAudioVoice> CreateVoice() override;
    bool IsAudible() const override { return false; }

    void Suspend() override;
    void Unsuspend() override;
    bool IsSuspended() const override;

    // The frame clock less the time spent suspended; shared with the voices, which outlive no back end
    // but may be handed out by a temporary one.
    struct VoiceClock;

private:
    std::shared_ptr<VoiceClock> clock_;
};

}  // namespace Brimwell::Engine
