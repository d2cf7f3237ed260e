#pragma once
// How long each part of the start-up took, for the program's --startup-times account ("display",
// "stages", "catalog", ...). A part timed more than once adds up; each remembers whether it ran on the
// main thread, the one that called Begin. Parts are listed in the order first recorded.
//
// Threads: any thread may record; the loaders on worker threads record their own parts.
#include <chrono>
#include <string>
#include <string_view>

namespace Brimwell::Engine {

class StartupTimes {
public:
    StartupTimes() = delete;

    // Forgets every part and takes the calling thread as the main thread.
    static void Begin();
    static void Add(std::string_view part, double milliseconds);
    // The milliseconds recorded for `part`, or a negative number when it never was.
    static double Of(std::string_view part);
    // "display 88.6 ms, stages 31.2 ms on a worker, ..."; empty before anything was recorded.
    static std::string Report();
    // CPU time the calling thread has used since it started, in milliseconds.
    static double ThreadCpuMilliseconds();

    // Adds the time from its making to its end to `part`.
    class Timer {
    public:
        explicit Timer(std::string_view part) : part_(part), began_(std::chrono::steady_clock::now()) {}
        ~Timer() { Stop(); }
        Timer(const Timer&) = delete;
        Timer& operator=(const Timer&) = delete;
        // Ends the timing early; the destructor then adds nothing.
        void Stop();

    private:
        std::string part_;
        std::chrono::steady_clock::time_point began_;
        bool stopped_ = false;
    };
};

}  // namespace Brimwell::Engine
