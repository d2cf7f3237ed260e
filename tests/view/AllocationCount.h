#pragma once
// This test program replaces the global operator new so tests can tell that a piece of work allocates
// nothing: a count of every allocation of the program, and a count of the calling thread's allocations
// between two marks (other threads - the GL rasterizer's, the thread pool's - stay out of it).
namespace Brimwell::View::Testing {

// Allocations made so far by every thread of the program.
long AllocationsSoFar();
// Starts counting the calling thread's allocations from zero.
void StartCountingThisThread();
// Stops counting and answers the calling thread's allocations since the start.
long StopCountingThisThread();

}  // namespace Brimwell::View::Testing
