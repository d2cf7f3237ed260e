#pragma once
// The process-wide random source for presentation (clip and pitch choice, effect scatter, coin spread).
// Seeded from the system at start-up; tests call Seed for repeatable runs. Thread-safe.
#include <cstdint>

namespace Brimwell::Engine {

class Random {
public:
    static void Seed(std::uint32_t seed);
    // Uniform in [0, 1], both ends included.
    static float Value();
    // Uniform in [a, b], both ends included (in either order).
    static float Range(float a, float b);
    // Uniform integer in [a, b); a when b <= a.
    static int Range(int a, int b);
};

}  // namespace Brimwell::Engine
