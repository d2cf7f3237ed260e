#pragma once
// The process's audio back end, from which every AudioSource takes its voice. Opened on first use:
// OpenAL Soft on the default output device, or, when no device opens (or SDL_AUDIODRIVER is "dummy", as
// in the tests), the silent back end, so the game always starts (logged as information: a machine
// without sound is no fault of the game). Tests and tools install their own (the loopback device, a
// recording fake) before making sources. Main thread only.
#include <memory>

#include "engine/audio/AudioBackend.h"

namespace Brimwell::Engine {

class Audio {
public:
    static IAudioBackend& Backend();
    static std::shared_ptr<IAudioBackend> BackendPointer();
    // Sources made from now on use `backend`; null goes back to opening the default on next use.
    // Sources made before keep the voices they have.
    static void Use(std::shared_ptr<IAudioBackend> backend);

    // The application went to the background (true) or came back (false): holds or carries on every
    // voice of the current back end. A back end opened or installed while suspended starts suspended.
    static void SetSuspended(bool suspended);
    static bool IsSuspended() noexcept;
};

}  // namespace Brimwell::Engine
