#pragma once
// The seam through which work done off the main thread hands its answer back: Post queues an action
// that the main thread runs later, in its own frame, after what it is doing now. The engine's post
// queue implements it (drained once per frame); tests use a queue they drain themselves.
//
// Contract for implementations: Post may be called from any thread, concurrently; actions run on the
// main thread, each once, in the order they were posted. An action posted after the queue stopped
// draining for good may be dropped without running: posters never rely on it running to free anything.
//
// Current() is the dispatcher of the calling thread, when that thread's owner registered one (the host
// registers the engine's queue on the main thread at start-up); other threads have none.
#include <functional>

namespace Brimwell::Gameplay {

class IMainThreadDispatcher {
public:
    virtual ~IMainThreadDispatcher() = default;

    // Queues `action` to run on the main thread.
    virtual void Post(std::function<void()> action) = 0;

    // The dispatcher registered for the calling thread, or null.
    static IMainThreadDispatcher* Current() noexcept;
    // Registers `dispatcher` (null to clear) for the calling thread; it must outlive the registration.
    static void SetCurrent(IMainThreadDispatcher* dispatcher) noexcept;
};

}  // namespace Brimwell::Gameplay
