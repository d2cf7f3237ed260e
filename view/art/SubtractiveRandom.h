#pragma once
// The seeded generator behind every random choice of the procedural art: the skyline silhouettes, the
// particle layers and the bokeh circles. A design must come out the same on every run and every device,
// so the sequence for a seed is fixed for good: a lagged subtractive generator over a 55-slot table
// (slots 1 to 55 of 56), seeding constant 161803398, modulus M = 2147483647.
//
// The differences of seeding and sampling can leave the 32-bit range for about half of all seeds (any
// seed above 161803398 in size). They are therefore worked in 64 bits, wrapped to 32 bits and then
// raised by M when negative: the same numbers a wrapping 32-bit machine gives, with no signed overflow.
//
// Each of the three draws consumes exactly one raw sample. One instance serves one owner on one thread.
#include <array>
#include <cstdint>

namespace Brimwell::View {

class SubtractiveRandom {
public:
    static constexpr std::int32_t M = 2147483647;

    // Any 32-bit seed; s and -s give one sequence, and -2^31 behaves as 2^31 - 1.
    explicit SubtractiveRandom(std::int32_t seed);

    // The next raw sample times 1/M, in double precision: [0, 1).
    double NextUnit();
    // [0, n): the integer part of NextUnit() x n. Throws ArgumentOutOfRangeError for a negative n.
    std::int32_t NextBelow(std::int32_t n);
    // [min, max): min plus the integer part of NextUnit() x (max - min), the range taken in 64 bits;
    // min == max gives min. Throws ArgumentOutOfRangeError when min > max.
    std::int32_t NextInRange(std::int32_t min, std::int32_t max);

private:
    std::int32_t Sample();

    std::array<std::int32_t, 56> state_{};
    int inext_ = 0;
    int inextp_ = 21;
};

}  // namespace Brimwell::View
