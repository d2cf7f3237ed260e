/*
 * Sums milliseconds per named part in one process-wide record, whose mutex Begin, Add, Of and
 * Report hold while they work. A Timer measures elapsed time and hands it to Add when stopped or
 * destroyed. Begin comes first, since it fixes the thread that Add compares its callers with and
 * drops whatever was recorded earlier.
 */
#include "engine/core/StartupTimes.h"

#include <ctime>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

namespace Brimwell::Engine {

namespace {

struct Part {
    std::string name;
    double milliseconds = 0;
    bool onMain = false;
    bool onWorker = false;
};

struct Record {
    std::mutex mutex;
    std::thread::id main;
    std::vector<Part> parts;
};

Record& TheRecord() {
    static auto* const record = new Record();  // never destroyed: workers may still record at exit
    return *record;
}

}  // namespace

void StartupTimes::Begin() {
    Record& record = TheRecord();
    std::lock_guard lock(record.mutex);
    record.main = std::this_thread::get_id();
    record.parts.clear();
}

void StartupTimes::Add(std::string_view part, double milliseconds) {
    Record& record = TheRecord();
    std::lock_guard lock(record.mutex);
    // Before Begin the stored id matches no running thread, so a part added then counts as a
    // worker's.
    const bool onMain = std::this_thread::get_id() == record.main;
    for (Part& p : record.parts) {
        if (p.name != part) continue;
        p.milliseconds += milliseconds;
        (onMain ? p.onMain : p.onWorker) = true;
        return;
    }
    record.parts.push_back({std::string(part), milliseconds, onMain, !onMain});
}

double StartupTimes::Of(std::string_view part) {
    Record& record = TheRecord();
    std::lock_guard lock(record.mutex);
    for (const Part& p : record.parts)
        if (p.name == part) return p.milliseconds;
    return -1;
}

std::string StartupTimes::Report() {
    Record& record = TheRecord();
    std::lock_guard lock(record.mutex);
    std::ostringstream out;
    out.setf(std::ios::fixed);
    out.precision(1);
    for (std::size_t i = 0; i < record.parts.size(); ++i) {
        const Part& p = record.parts[i];
        out << (i ? ", " : "") << p.name << " " << p.milliseconds << " ms";
        // A part seen only on the main thread gets no suffix: 12.34 prints as "12.3 ms" there and
        // as "12.3 ms on a worker" when only workers added to it.
        if (p.onWorker) out << (p.onMain ? " on main and worker threads" : " on a worker");
    }
    return out.str();
}

double StartupTimes::ThreadCpuMilliseconds() {
    timespec now{};
    // A failed reading gives -1; otherwise 2 s and 500000000 ns give 2500.
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) != 0) return -1;
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

void StartupTimes::Timer::Stop() {
    if (stopped_) return;
    stopped_ = true;
    Add(part_, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began_).count());
}

}  // namespace Brimwell::Engine
