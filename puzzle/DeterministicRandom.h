#pragma once
// The random source of stage analysis: xoshiro128** with its state filled from SplitMix64. The same seed
// gives the same sequence on every device, compiler and run, so analysis figures repeat exactly.
// An instance has no locking and belongs to one thread; every analysis and play-out builds its own.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <ranges>
#include <utility>

namespace Brimwell::Puzzle {

class DeterministicRandom {
public:
    // Golden-ratio increment of SplitMix64.
    static constexpr std::uint64_t G = 0x9E3779B97F4A7C15ull;

    // Fills the state from the first four SplitMix64 outputs for `seed` (their low halves).
    explicit DeterministicRandom(std::uint64_t seed) noexcept;

    // One SplitMix64 step: advances `state` and returns its output.
    static std::uint64_t SplitMix(std::uint64_t& state) noexcept {
        state += G;
        return Finalize(state);
    }

    // Combines up to three numbers (for example a seed, a play-out index and a player kind) into one seed.
    static std::uint64_t MixSeed(std::uint64_t a, std::uint64_t b, std::uint64_t c) noexcept;

    // 32-bit left rotation; the count is taken modulo 32, so negative counts rotate right.
    static constexpr std::uint32_t RotateLeft(std::uint32_t value, int count) noexcept {
        const unsigned n = static_cast<unsigned>(count) & 31u;
        return (value << n) | (value >> ((32u - n) & 31u));
    }

    // The next raw 32-bit output.
    std::uint32_t NextUInt() noexcept {
        const std::uint32_t result = RotateLeft(s1_ * 5u, 7) * 9u;
        const std::uint32_t t = s1_ << 9;
        s2_ ^= s0_;
        s3_ ^= s1_;
        s1_ ^= s2_;
        s0_ ^= s3_;
        s2_ ^= t;
        s3_ = RotateLeft(s3_, 11);
        return result;
    }

    // A value from 0 to maxExclusive - 1; maxExclusive must be above 0.
    int Next(int maxExclusive);

    // A value from minInclusive to maxInclusive, both included; any span up to the whole int range.
    int Range(int minInclusive, int maxInclusive);

    // A value in [0, 1) with 24 bits of resolution.
    double NextDouble() noexcept { return static_cast<double>(NextUInt() >> 8) * (1.0 / 16777216.0); }

    // Fisher-Yates shuffle of any random-access list in place; 0 or 1 elements draw nothing. Each draw
    // is a 32-bit multiply-shift, so the list holds at most 2^32 elements.
    template <typename List>
        requires std::ranges::random_access_range<List>
    void Shuffle(List&& list) {
        auto first = std::ranges::begin(list);
        const auto count = static_cast<std::uint64_t>(std::ranges::distance(list));
        for (std::uint64_t i = count; i-- > 1;) {
            const std::uint64_t j = Below(i + 1);
            std::ranges::iter_swap(first + static_cast<std::ptrdiff_t>(i), first + static_cast<std::ptrdiff_t>(j));
        }
    }

    // The four state words, for tests and diagnostics.
    std::uint32_t S0() const noexcept { return s0_; }
    std::uint32_t S1() const noexcept { return s1_; }
    std::uint32_t S2() const noexcept { return s2_; }
    std::uint32_t S3() const noexcept { return s3_; }

private:
    // The SplitMix64 output function, shared by the step and by MixSeed.
    static constexpr std::uint64_t Finalize(std::uint64_t z) noexcept {
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // Multiply-and-shift draw below `bound` (1 to 2^32); for bounds that fit an int it equals Next(bound).
    std::uint64_t Below(std::uint64_t bound) noexcept { return (bound * NextUInt()) >> 32; }

    std::uint32_t s0_;
    std::uint32_t s1_;
    std::uint32_t s2_;
    std::uint32_t s3_;
};

}  // namespace Brimwell::Puzzle
