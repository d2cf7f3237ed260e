#include "engine/core/Routine.h"

#include "core/Errors.h"

namespace Brimwell::Engine {

RoutineAwaiter operator co_await(Routine&& routine) {
    if (routine.IsStarted()) throw InvalidOperationError("A routine cannot be restarted.");
    return RoutineAwaiter{std::move(routine)};
}

bool Routine::Advance(const bool* stop) {
    if (!handle_ || handle_.done()) return true;
    promise_type& promise = handle_.promise();
    promise.started = true;
    for (;;) {
        if (stop && *stop) return true;
        if (promise.inner) {
            // The inner routine's own exception is handed to the outer body by await_resume, so the
            // outer routine may catch it; only the outermost Advance rethrows.
            Routine& inner = *promise.inner;
            bool innerDone = true;
            if (inner.handle_ && !inner.handle_.done()) {
                inner.handle_.promise().started = true;
                const bool innerFinished = [&] {
                    try {
                        return inner.Advance(stop);
                    } catch (...) {
                        return true;  // its promise holds the exception for await_resume
                    }
                }();
                innerDone = innerFinished && inner.handle_.done();
                if (!innerDone && stop && *stop) return true;
            }
            if (!innerDone) return false;
            promise.inner = nullptr;
            if (stop && *stop) return true;
        }
        handle_.resume();
        if (handle_.done()) {
            if (promise.exception) std::rethrow_exception(promise.exception);
            return true;
        }
        if (!promise.inner) return false;  // waiting for the next frame
        // Just began awaiting an inner routine: its first advance happens now.
    }
}

}  // namespace Brimwell::Engine
