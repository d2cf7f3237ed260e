/*
 * Every plain new in the program passes through the operator defined here, which feeds one atomic
 * total and, while switched on, a counter private to the thread.
 */
#include "AllocationCount.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> allocations{0};
thread_local bool counting = false;
thread_local long counted = 0;
}  // namespace

// The replacement pair is malloc and free underneath, which the compiler cannot see.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    // Relaxed order is enough, as the total guards no other data.
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (counting) ++counted;
    // malloc may answer null for zero bytes, which would look like a failure, so one byte is asked
    // for.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace Brimwell::View::Testing {

long AllocationsSoFar() { return allocations.load(std::memory_order_relaxed); }

void StartCountingThisThread() {
    // Clears what an earlier count left behind.
    counted = 0;
    counting = true;
}

long StopCountingThisThread() {
    counting = false;
    return counted;
}

}  // namespace Brimwell::View::Testing
