/*
 * Holds the process's current audio back end and a suspended flag that outlives any one back end.
 * Both are function-local statics, and the back end is opened by the first BackendPointer call
 * that finds none.
 */
#include "engine/audio/Audio.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/audio/OpenAlAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Log.h"

namespace Brimwell::Engine {

namespace {

std::shared_ptr<IAudioBackend>& Current() {
    static std::shared_ptr<IAudioBackend> backend;
    return backend;
}

bool& Suspended() {
    static bool suspended = false;
    return suspended;
}

std::shared_ptr<IAudioBackend> OpenDefault() {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    if (driver != nullptr && std::strcmp(driver, "dummy") == 0) return std::make_shared<SilentAudioBackend>();
    std::string error;
    if (auto device = OpenAlAudioBackend::OpenDevice(error)) return device;
    Log::Info("[Audio] No sound device (" + error + "); playing silently.");
    return std::make_shared<SilentAudioBackend>();
}

}  // namespace

// The reference lasts only while something owns the back end; Use gives up the ownership held
// here, so fetch it again after a change.
IAudioBackend& Audio::Backend() { return *BackendPointer(); }

std::shared_ptr<IAudioBackend> Audio::BackendPointer() {
    if (!Current()) {
        Current() = OpenDefault();
        if (Suspended()) Current()->Suspend();
    }
    return Current();
}

void Audio::Use(std::shared_ptr<IAudioBackend> backend) {
    // A null back end leaves the slot empty, and the next BackendPointer call opens the default.
    Current() = std::move(backend);
    if (Current() && Suspended()) Current()->Suspend();
}

void Audio::SetSuspended(bool suspended) {
    // Stored before the early return, so BackendPointer and Use can apply it to a back end that
    // arrives later.
    Suspended() = suspended;
    // No device is opened just to hold it: one opened later starts held.
    if (!Current()) return;
    if (suspended)
        Current()->Suspend();
    else
        Current()->Unsuspend();
}

bool Audio::IsSuspended() noexcept { return Suspended(); }

}  // namespace Brimwell::Engine
