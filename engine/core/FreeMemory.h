#pragma once
// Hands the heap pages freed so far back to the system. The C library keeps freed memory for reuse,
// so the megabytes a start-up reads, parses and compiles once would otherwise stay resident for the
// whole run. Costs a walk of the heaps (a few milliseconds): call it at the end of a phase, not per
// frame. Does nothing where the C library offers no such call.
namespace Brimwell::Engine {

void ReturnFreeMemory();

}  // namespace Brimwell::Engine
