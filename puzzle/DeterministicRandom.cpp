#include "puzzle/DeterministicRandom.h"

#include "core/Errors.h"

namespace Brimwell::Puzzle {

DeterministicRandom::DeterministicRandom(std::uint64_t seed) noexcept {
    std::uint64_t state = seed;
    s0_ = static_cast<std::uint32_t>(SplitMix(state));
    s1_ = static_cast<std::uint32_t>(SplitMix(state));
    s2_ = static_cast<std::uint32_t>(SplitMix(state));
    s3_ = static_cast<std::uint32_t>(SplitMix(state));
    // xoshiro never leaves the all-zero state, so it must never start there.
    if ((s0_ | s1_ | s2_ | s3_) == 0) s0_ = 1;
}

std::uint64_t DeterministicRandom::MixSeed(std::uint64_t a, std::uint64_t b, std::uint64_t c) noexcept {
    const std::uint64_t x = (a * G) ^ (b * 0xBF58476D1CE4E5B9ull + 0x057D5E9E72704F11ull) ^
                            (c * 0x94D049BB133111EBull + 0xD77BB3F78F137B5Dull);
    return Finalize(x + G);
}

int DeterministicRandom::Next(int maxExclusive) {
    if (maxExclusive <= 0) throw ArgumentOutOfRangeError("maxExclusive");
    return static_cast<int>(Below(static_cast<std::uint64_t>(maxExclusive)));
}

int DeterministicRandom::Range(int minInclusive, int maxInclusive) {
    if (maxInclusive < minInclusive) throw ArgumentError("maxInclusive must be >= minInclusive.");
    // The span is taken in 64 bits: Range(INT_MIN, INT_MAX) spans 2^32 values, which no int can hold.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxInclusive) - minInclusive + 1);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(Below(span)));
}

}  // namespace Brimwell::Puzzle
