#pragma once
// Frame routines as C++20 coroutines. A function returning Routine may
//   co_await NextFrame{};          // suspend until the next routine pass
//   co_await SomeOtherRoutine(...); // run an inner routine to its end
// A routine is lazy: nothing runs until it is started on a component (Component::StartRoutine), which
// makes its first advance at once, inside that call. Afterwards the scene advances it once per frame.
// An awaited inner routine makes its first advance at the moment it is awaited, and when it finishes
// the outer routine continues within the same advance, so chained steps leave no gap frame.
// Stopping destroys the coroutine frame without a further step: locals are destroyed (RAII clean-up
// runs) and inner routines go with it. A routine cannot be restarted.
// A routine may destroy or switch off its own owner (or the owner's object): the scene only marks it
// stopped then and destroys the frame after that advance has returned, never while it runs.
// Compiler caveat (GCC 12): a braced aggregate temporary with a non-trivial member (say a struct
// holding a Ref) written inside a co_await expression is destroyed twice, e.g.
//   co_await Fade(FadeArgs{self, 0.5f});   // FadeArgs is destroyed twice: a double free
// Bind such an argument to a named local first and pass that:
//   FadeArgs args{self, 0.5f};
//   co_await Fade(args);
// Named locals and routine parameters, Refs among them, are safe across suspensions, and so are
// temporaries of types with a constructor (Ref<T>(x), std::string(...)).
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace Brimwell::Engine {

// Awaited inside a routine: wait for the next frame's routine pass.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        Routine* inner = nullptr;        // the inner routine being awaited, if any
        std::exception_ptr exception;
        bool started = false;

        Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        std::suspend_always final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept { exception = std::current_exception(); }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    // False for an empty routine (default made, moved from or reset).
    bool IsValid() const noexcept { return static_cast<bool>(handle_); }
    bool IsStarted() const noexcept { return handle_ && handle_.promise().started; }
    bool IsDone() const noexcept { return !handle_ || handle_.done(); }

    // Destroys the coroutine frame without a further step.
    void Reset() noexcept {
        if (handle_) std::exchange(handle_, {}).destroy();
    }

    // Runs one advance; true when the routine has finished (an empty one counts as finished). The
    // advance stops early, as if finished, once *stop becomes true, so a routine whose owner is switched
    // off by its own step does not go on into the next part. An exception escaping the body is rethrown
    // here; the routine then counts as finished. The scheduler is the normal caller.
    bool Advance(const bool* stop = nullptr);

    friend struct RoutineAwaiter;

private:
    explicit Routine(Handle handle) noexcept : handle_(handle) {}
    Handle handle_{};
};

// co_await of an inner routine (an rvalue: the outer frame owns it while it runs). Awaiting a routine
// that already started raises InvalidOperationError.
struct RoutineAwaiter {
    Routine routine;
    bool await_ready() const noexcept { return routine.IsDone(); }
    template <typename Promise>
    void await_suspend(std::coroutine_handle<Promise> outer) noexcept {
        outer.promise().inner = &routine;
    }
    void await_resume() {
        if (routine.handle_ && routine.handle_.promise().exception)
            std::rethrow_exception(routine.handle_.promise().exception);
    }
};
RoutineAwaiter operator co_await(Routine&& routine);

// The id of a started routine; empty when the start was refused. Ids are never reused.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const noexcept { return id != 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

}  // namespace Brimwell::Engine
