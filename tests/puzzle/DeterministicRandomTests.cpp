/*
 * Compares the seeded generator with separate reference implementations and with fixed outputs.
 * SplitMix64 expands the 64-bit seed into four state words, xoshiro128** turns these into raw
 * 32-bit values, and the bounded draws, doubles and shuffles are computed from those. The
 * references are stepped in parallel with the class, so the tests pin how many raw values each
 * call uses as well as its result. An extra or missing draw would shift every later value.
 */
#include "puzzle/DeterministicRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <numeric>
#include <span>
#include <string>
#include <vector>

#include "core/Errors.h"

using Brimwell::Puzzle::DeterministicRandom;

namespace {

// The published reference generators, written the way their authors wrote them, so that the class is
// checked against the algorithms and not against itself.
struct ReferenceSplitMix64 {
    // The whole state is this one counter; each call adds a fixed odd constant and scrambles a
    // copy. The addition and the products are meant to wrap at 64 bits.
    std::uint64_t x;
    std::uint64_t next() {
        std::uint64_t z = (x += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
};

struct ReferenceXoshiro128StarStar {
    std::uint32_t s[4];
    // Valid for k from 1 to 31, since k = 0 would shift by 32, which is undefined. The calls here
    // use 7 and 11.
    static std::uint32_t rotl(const std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
    std::uint32_t next() {
        // The result is taken from s[1] before the state moves on.
        const std::uint32_t result = rotl(s[1] * 5, 7) * 9;
        // Saved now because s[1] is changed below, while the later step needs its old value.
        const std::uint32_t t = s[1] << 9;
        // The order of these four lines matters: s[1] and s[0] are combined with words already
        // updated just above them.
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = rotl(s[3], 11);
        return result;
    }
};

// Fills the state words in order with the low 32 bits of four successive outputs. For seed 0 the
// first output 0xE220A8397B1DCDAF gives 0x7B1DCDAF.
ReferenceXoshiro128StarStar ReferenceSeeded(std::uint64_t seed) {
    ReferenceSplitMix64 sm{seed};
    ReferenceXoshiro128StarStar x{};
    for (auto& word : x.s) word = static_cast<std::uint32_t>(sm.next());
    return x;
}

// Includes both ends of the 64-bit range. The long constant is the step that SplitMix64 adds, so
// its sequence is that of seed 0 moved on by one. The largest value wraps on the first addition.
constexpr std::array<std::uint64_t, 6> kSeeds = {0, 1, 42, 1234567, 0x9E3779B97F4A7C15ull, UINT64_MAX};

}  // namespace

TEST(DeterministicRandomTests, SplitMixMatchesPublishedOutputs) {
    // Seed 0 and seed 1234567 outputs as published with the generator.
    const std::vector<std::pair<std::uint64_t, std::vector<std::uint64_t>>> known = {
        {0, {0xE220A8397B1DCDAFull, 0x6E789E6AA1B965F4ull, 0x06C45D188009454Full, 0xF88BB8A8724C81ECull}},
        {1234567,
         {6457827717110365317ull, 3203168211198807973ull, 9817491932198370423ull, 4593380528125082431ull,
          16408922859458223821ull}},
    };
    for (const auto& [seed, outputs] : known) {
        // SplitMix advances the variable it is given, so it works on a copy of the seed.
        std::uint64_t state = seed;
        for (std::size_t i = 0; i < outputs.size(); ++i) {
            EXPECT_EQ(DeterministicRandom::SplitMix(state), outputs[i]) << "seed " << seed << " output " << i;
        }
    }
    for (const std::uint64_t seed : kSeeds) {
        std::uint64_t state = seed;
        ReferenceSplitMix64 reference{seed};
        for (int i = 0; i < 100; ++i) {
            ASSERT_EQ(DeterministicRandom::SplitMix(state), reference.next()) << "seed " << seed << " step " << i;
            // The advanced state must match too, not just the output, or a later call would go
            // astray.
            ASSERT_EQ(state, reference.x);
        }
    }
}

TEST(DeterministicRandomTests, SeedingTakesLowHalvesOfFirstFourSplitMixOutputs) {
    const DeterministicRandom zero(0);
    // These four words are the low halves of the seed 0 outputs listed in the previous test.
    EXPECT_EQ(zero.S0(), 0x7B1DCDAFu);
    EXPECT_EQ(zero.S1(), 0xA1B965F4u);
    EXPECT_EQ(zero.S2(), 0x8009454Fu);
    EXPECT_EQ(zero.S3(), 0x724C81ECu);
    for (const std::uint64_t seed : kSeeds) {
        const DeterministicRandom random(seed);
        const auto reference = ReferenceSeeded(seed);
        EXPECT_EQ(random.S0(), reference.s[0]) << seed;
        EXPECT_EQ(random.S1(), reference.s[1]) << seed;
        EXPECT_EQ(random.S2(), reference.s[2]) << seed;
        EXPECT_EQ(random.S3(), reference.s[3]) << seed;
    }
}

TEST(DeterministicRandomTests, NextUIntIsXoshiro128StarStar) {
    // Fixed values guard against a mistake made in the same way in both the class and the
    // reference.
    DeterministicRandom zero(0);
    for (const std::uint32_t expected : {0xCB75F2B4u, 0x49564572u, 0x176FE55Du, 0xA6810796u, 0x81CC281Bu}) {
        EXPECT_EQ(zero.NextUInt(), expected);
    }
    DeterministicRandom one(1);
    for (const std::uint32_t expected : {0x0FC711E5u, 0x47364E13u, 0x641142C2u, 0x1FE9DE23u, 0xCEEA4BF6u}) {
        EXPECT_EQ(one.NextUInt(), expected);
    }
    for (const std::uint64_t seed : kSeeds) {
        DeterministicRandom random(seed);
        auto reference = ReferenceSeeded(seed);
        // A long run from each seed, with both generators seeded independently and stepped
        // together.
        for (int i = 0; i < 10000; ++i) ASSERT_EQ(random.NextUInt(), reference.next()) << "seed " << seed << " step " << i;
    }
}

TEST(DeterministicRandomTests, RotateLeftTakesCountModulo32) {
    struct Case {
        std::uint32_t value;
        int count;
        std::uint32_t expected;
    };
    // Counts are reduced to 0 to 31, negative ones included: 33 acts as 1, -1 as 31 and -8 as 24.
    // Counts 0 and 32 return the value unchanged. Rotating 0x80000001 by 1 brings the top bit
    // round to the bottom, giving 3.
    const Case cases[] = {
        {0x80000001u, 0, 0x80000001u},  {0x80000001u, 1, 0x00000003u},  {0x80000001u, 31, 0xC0000000u},
        {0x80000001u, 32, 0x80000001u}, {0x80000001u, 33, 0x00000003u}, {0x80000001u, -1, 0xC0000000u},
        {0x12345678u, 8, 0x34567812u},  {0x12345678u, -8, 0x78123456u},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DeterministicRandom::RotateLeft(c.value, c.count), c.expected) << c.value << " by " << c.count;
    }
}

TEST(DeterministicRandomTests, NextIsMultiplyShiftOfTheRawOutput) {
    DeterministicRandom one(1);
    std::vector<int> draws;
    for (int i = 0; i < 8; ++i) draws.push_back(one.Next(10));
    // The raw value is treated as a fraction of 2^32 and multiplied by the bound. The first one
    // from seed 1, 0x0FC711E5, is about 0.0616 of the range, so with bound 10 it gives 0; the
    // second is about 0.278 and gives 2.
    EXPECT_EQ(draws, (std::vector<int>{0, 2, 3, 1, 8, 6, 9, 6}));

    DeterministicRandom random(7);
    auto reference = ReferenceSeeded(7);
    // One reference runs on across all the bounds, so each call must use exactly one raw value.
    // That includes bound 1, where the answer can just be 0.
    for (const int bound : {1, 2, 3, 10, 1000, 65536, INT_MAX - 1, INT_MAX}) {
        for (int i = 0; i < 200; ++i) {
            const int value = random.Next(bound);
            // The bound is widened first, as the product needs up to 63 bits.
            const auto expected = static_cast<int>((static_cast<std::uint64_t>(bound) * reference.next()) >> 32);
            ASSERT_EQ(value, expected) << "bound " << bound;
            ASSERT_GE(value, 0);
            ASSERT_LT(value, bound);
        }
    }
}

TEST(DeterministicRandomTests, NextRejectsBoundsBelowOne) {
    DeterministicRandom random(3);
    // Zero, a small negative number and the lowest int are all refused, and the error has to name
    // the parameter.
    for (const int bound : {0, -3, INT_MIN}) {
        try {
            random.Next(bound);
            FAIL() << "Next(" << bound << ") did not raise";
        } catch (const Brimwell::ArgumentOutOfRangeError& e) {
            EXPECT_EQ(e.ParamName(), "maxExclusive");
            EXPECT_STREQ(e.what(), "Specified argument was out of the range of valid values.\nParameter name: maxExclusive");
        }
    }
    // A refused call draws nothing.
    DeterministicRandom fresh(3);
    EXPECT_EQ(random.NextUInt(), fresh.NextUInt());
}

TEST(DeterministicRandomTests, RangeCoversEverySpanWithoutOverflow) {
    struct Case {
        int min;
        int max;
    };
    // Spans wider than INT_MAX cannot be formed in int arithmetic; they must still draw uniformly.
    const Case cases[] = {{5, 5},        {-3, 3},          {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, {INT_MAX - 1, INT_MAX},
                          {INT_MIN, -1}, {-1, INT_MAX},    {0, INT_MAX},       {INT_MIN, 0},       {INT_MIN, INT_MAX}};
    for (const auto& c : cases) {
        DeterministicRandom random(11);
        auto reference = ReferenceSeeded(11);
        // The span is formed in 64 bits. INT_MIN to INT_MAX has 2^32 values, which does not even
        // fit an unsigned 32-bit number, while 5 to 5 has a span of 1.
        const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(c.max) - c.min + 1);
        for (int i = 0; i < 500; ++i) {
            const int value = random.Range(c.min, c.max);
            // Even with the largest span the product stays below 2^64. The minimum is added in 64
            // bits, so the sum cannot overflow before it is compared.
            const std::int64_t expected = c.min + static_cast<std::int64_t>((span * reference.next()) >> 32);
            ASSERT_EQ(value, expected) << c.min << ".." << c.max;
            ASSERT_GE(value, c.min);
            ASSERT_LE(value, c.max);
        }
    }
    // Over the whole int range the draw is the raw output shifted down by 2^31.
    DeterministicRandom whole(5);
    // With a span of 2^32 the multiplication and the shift cancel out, so raw value 0 maps to
    // INT_MIN and the largest raw value to INT_MAX.
    auto raw = ReferenceSeeded(5);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(static_cast<std::int64_t>(whole.Range(INT_MIN, INT_MAX)), static_cast<std::int64_t>(raw.next()) + INT_MIN);
    }
    // Where the span fits an int, Range is min + Next(span).
    DeterministicRandom a(9), b(9);
    // Both ends of Range are included, so -50 to 49 covers 100 values.
    for (int i = 0; i < 100; ++i) ASSERT_EQ(a.Range(-50, 49), -50 + b.Next(100));
}

TEST(DeterministicRandomTests, RangeRejectsReversedBounds) {
    DeterministicRandom random(3);
    // Two pairs are reversed by just one and one by the full int range. Equal bounds are allowed,
    // as the test before shows with 5 to 5.
    for (const auto& [min, max] : {std::pair{6, 5}, std::pair{INT_MAX, INT_MIN}, std::pair{0, -1}}) {
        try {
            random.Range(min, max);
            FAIL() << "Range(" << min << ", " << max << ") did not raise";
        } catch (const Brimwell::ArgumentError& e) {
            EXPECT_STREQ(e.what(), "maxInclusive must be >= minInclusive.");
        }
    }
}

TEST(DeterministicRandomTests, NextDoubleHas24BitsAndStaysBelowOne) {
    DeterministicRandom one(1);
    // The first raw value 0x0FC711E5 without its low 8 bits is 1034001; divided by 2^24 = 16777216
    // that is about 0.06163.
    EXPECT_DOUBLE_EQ(one.NextDouble(), 0.06163126230239868);
    EXPECT_DOUBLE_EQ(one.NextDouble(), 0.2781723737716675);
    EXPECT_DOUBLE_EQ(one.NextDouble(), 0.3908883333206177);

    DeterministicRandom random(99);
    auto reference = ReferenceSeeded(99);
    for (int i = 0; i < 10000; ++i) {
        const double value = random.NextDouble();
        // Dividing a 24-bit integer by a power of two is exact in a double, so plain equality is
        // right here. The largest result is (2^24 - 1) / 2^24, just under 1.
        ASSERT_EQ(value, static_cast<double>(reference.next() >> 8) / 16777216.0);
        ASSERT_GE(value, 0.0);
        ASSERT_LT(value, 1.0);
        // Scaling back up must give a whole number, which shows that there are no bits beyond the
        // 24.
        ASSERT_EQ(value * 16777216.0, static_cast<double>(static_cast<std::uint32_t>(value * 16777216.0)));
    }
}

TEST(DeterministicRandomTests, ShuffleIsFisherYatesFromTheTop) {
    std::vector<int> items(10);
    std::iota(items.begin(), items.end(), 0);
    DeterministicRandom(42).Shuffle(items);
    // Pins the exact order for one seed, so a change in the direction of the loop or in the draws
    // shows up here.
    EXPECT_EQ(items, (std::vector<int>{6, 9, 2, 4, 1, 8, 5, 7, 3, 0}));

    std::vector<int> mine(37), theirs(37);
    std::iota(mine.begin(), mine.end(), 100);
    theirs = mine;
    DeterministicRandom random(2024);
    auto reference = ReferenceSeeded(2024);
    random.Shuffle(mine);
    // Walks from the last index down to 1 and swaps each element with one at 0 to i, itself
    // included. Each step uses one raw value, so 37 elements take 36 draws. Stopping at 1 also
    // keeps the unsigned index from wrapping.
    for (std::size_t i = theirs.size() - 1; i >= 1; --i) {
        const auto j = static_cast<std::size_t>(((i + 1) * static_cast<std::uint64_t>(reference.next())) >> 32);
        std::swap(theirs[i], theirs[j]);
    }
    EXPECT_EQ(mine, theirs);
    // Once sorted, 37 values from 100 to 136 without a repeat can just be the original set, so
    // nothing was lost or duplicated.
    std::sort(mine.begin(), mine.end());
    EXPECT_EQ(mine.front(), 100);
    EXPECT_EQ(mine.back(), 136);
    EXPECT_EQ(std::adjacent_find(mine.begin(), mine.end()), mine.end());
}

TEST(DeterministicRandomTests, ShuffleOfZeroOrOneElementDrawsNothing) {
    DeterministicRandom random(8);
    std::vector<int> none;
    std::array<int, 1> single{7};
    random.Shuffle(none);
    random.Shuffle(single);
    EXPECT_EQ(single[0], 7);
    // The first value still equals that of a new generator with the same seed, so neither shuffle
    // used a draw.
    EXPECT_EQ(random.NextUInt(), DeterministicRandom(8).NextUInt());
}

TEST(DeterministicRandomTests, ShuffleTakesAnyIndexableList) {
    // Arrays, strings and views over part of a buffer all shuffle the same way for the same draws.
    std::array<int, 6> array{0, 1, 2, 3, 4, 5};
    std::string text = "abcdef";
    // The -1 at each end lies outside the shuffled part and must stay where it is.
    std::vector<int> buffer{-1, 0, 1, 2, 3, 4, 5, -1};
    DeterministicRandom(5).Shuffle(array);
    DeterministicRandom(5).Shuffle(text);
    // The view starts at index 1 and covers six elements, so buffer[i + 1] corresponds to array[i]
    // below.
    DeterministicRandom(5).Shuffle(std::span(buffer).subspan(1, 6));
    for (std::size_t i = 0; i < array.size(); ++i) {
        // The letters begin as a to f, so the distance from 'a' is the element's original
        // position.
        EXPECT_EQ(text[i] - 'a', array[i]);
        EXPECT_EQ(buffer[i + 1], array[i]);
    }
    EXPECT_EQ(buffer.front(), -1);
    EXPECT_EQ(buffer.back(), -1);
}

TEST(DeterministicRandomTests, SameSeedGivesSameSequenceAndShuffles) {
    for (const std::uint64_t seed : kSeeds) {
        DeterministicRandom a(seed), b(seed);
        // Mixes all kinds of draws in one sequence, so a call that left the two generators out of
        // step would show in the calls after it.
        for (int round = 0; round < 50; ++round) {
            ASSERT_EQ(a.NextUInt(), b.NextUInt());
            // Plus one because round starts at 0 and a bound below 1 is refused.
            ASSERT_EQ(a.Next(round + 1), b.Next(round + 1));
            ASSERT_EQ(a.Range(-round, round * 3), b.Range(-round, round * 3));
            ASSERT_EQ(a.NextDouble(), b.NextDouble());
            // The lengths run from 0 to 49, so the empty and single-element shuffles are part of
            // the sequence too.
            std::vector<int> left(static_cast<std::size_t>(round));
            std::iota(left.begin(), left.end(), 0);
            std::vector<int> right = left;
            a.Shuffle(left);
            b.Shuffle(right);
            ASSERT_EQ(left, right) << "seed " << seed << " round " << round;
        }
    }
    // Different seeds part at once.
    EXPECT_NE(DeterministicRandom(1).NextUInt(), DeterministicRandom(2).NextUInt());
}

TEST(DeterministicRandomTests, MixSeedIsPureAndSensitiveToEachArgument) {
    // Fixed results: seeds derived with MixSeed would change, and with them everything drawn from
    // those seeds, if any of these moved.
    EXPECT_EQ(DeterministicRandom::MixSeed(1, 0, 1), 0x8C72084FACB728D8ull);
    EXPECT_EQ(DeterministicRandom::MixSeed(1, 0, 2), 0x58695CB02E6BBC8Dull);
    EXPECT_EQ(DeterministicRandom::MixSeed(1, 1, 1), 0xCF303ACC591CC677ull);
    EXPECT_EQ(DeterministicRandom::MixSeed(0, 0, 0), 0x8BE43139E620923Full);

    struct Triple {
        std::uint64_t a, b, c;
    };
    // Adding 1 to the largest value wraps to 0, so the last row also checks that this step changes
    // the result.
    const Triple bases[] = {{0, 0, 0}, {1, 0, 1}, {1, 47, 2}, {UINT64_MAX, UINT64_MAX, UINT64_MAX}};
    for (const auto& t : bases) {
        const std::uint64_t mixed = DeterministicRandom::MixSeed(t.a, t.b, t.c);
        // A second call with the same arguments must agree, so no state is carried from one call
        // to the next.
        EXPECT_EQ(DeterministicRandom::MixSeed(t.a, t.b, t.c), mixed);
        EXPECT_NE(DeterministicRandom::MixSeed(t.a + 1, t.b, t.c), mixed);
        EXPECT_NE(DeterministicRandom::MixSeed(t.a, t.b + 1, t.c), mixed);
        EXPECT_NE(DeterministicRandom::MixSeed(t.a, t.b, t.c + 1), mixed);
    }
    // The play-out seeds of one analysis (index 0..47, two player kinds) are all distinct.
    std::vector<std::uint64_t> seeds;
    // 48 indexes times two kinds make 96 seeds.
    for (std::uint64_t index = 0; index < 48; ++index) {
        for (std::uint64_t kind = 1; kind <= 2; ++kind) seeds.push_back(DeterministicRandom::MixSeed(1, index, kind));
    }
    std::sort(seeds.begin(), seeds.end());
    // Sorting puts equal seeds side by side, so looking at neighbours is enough to find a repeat.
    EXPECT_EQ(std::adjacent_find(seeds.begin(), seeds.end()), seeds.end());
}
