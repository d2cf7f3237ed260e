/*
 * Checks the pseudo-random generator against known samples, against itself and at the limits of
 * its seeds. Sequences are compared as whole runs of draws or by stepping two equally seeded
 * generators side by side, so a change to the seeding, to the order of samples or to the number a
 * draw consumes shows up. Part of the seeds for the last test are the game's own design ids,
 * hashed with ParticleField::IdHash.
 */
#include "view/art/SubtractiveRandom.h"

#include "core/Errors.h"
#include "game/cosmetics/CosmeticContent.h"
#include "view/art/ParticleField.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace Brimwell::View {
namespace {

// The generator is taken by value, so drawing from it leaves the caller's copy where it was.
std::vector<double> Draws(SubtractiveRandom rng, int count = 200) {
    std::vector<double> out;
    for (int i = 0; i < count; ++i) out.push_back(rng.NextUnit());
    return out;
}

TEST(SubtractiveRandom, ReproducesTheKnownSequences) {
    // Seeds 0, 1 and 42 come from the generator's published form; 2147483647 and the hash of "bg_classic"
    // are seeds whose seeding differences leave 32 bits and wrap.
    struct Case {
        std::int32_t seed;
        std::int32_t first, second, third;
    };
    const Case cases[] = {
        {1, 534011718, 237820880, 1002897798},
        {42, 1434747710, 302596119, 269548474},
        {2147483647, 1559595546, 1755192844, 1649316172},
        {-609911298, 453967614, 1565610868, 701403877},
    };
    for (const Case& c : cases) {
        SubtractiveRandom rng(c.seed);
        // The expected value multiplies by the reciprocal of M instead of dividing by M: the two
        // can round differently, and the comparison is exact.
        for (const std::int32_t sample : {c.first, c.second, c.third})
            EXPECT_EQ(rng.NextUnit(), sample * (1.0 / SubtractiveRandom::M)) << c.seed;
    }
    SubtractiveRandom zero(0);
    EXPECT_DOUBLE_EQ(zero.NextUnit(), 0.7262432699679598);
    EXPECT_DOUBLE_EQ(zero.NextUnit(), 0.8173253595909687);
}

TEST(SubtractiveRandom, SeedsThatMeanTheSameGiveOneSequence) {
    EXPECT_EQ(Draws(SubtractiveRandom(12345)), Draws(SubtractiveRandom(12345)));
    EXPECT_EQ(Draws(SubtractiveRandom(12345)), Draws(SubtractiveRandom(-12345)));
    // INT32_MIN has no positive counterpart in 32 bits, so it shares the sequence of INT32_MAX
    // instead.
    EXPECT_EQ(Draws(SubtractiveRandom(INT32_MIN)), Draws(SubtractiveRandom(INT32_MAX)));
    EXPECT_NE(Draws(SubtractiveRandom(12345)), Draws(SubtractiveRandom(12346)));
}

TEST(SubtractiveRandom, DrawsStayInTheirRangesAndEachTakesOneSample) {
    SubtractiveRandom rng(7);
    SubtractiveRandom twin(7);
    for (int i = 0; i < 20000; ++i) {
        const double u = rng.NextUnit();
        EXPECT_GE(u, 0.0);
        EXPECT_LT(u, 1.0);
        twin.NextUnit();
    }
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(rng.NextBelow(1), 0);
        ASSERT_EQ(rng.NextInRange(5, 5), 5);
        const std::int32_t four = rng.NextInRange(0, 4);
        ASSERT_GE(four, 0);
        ASSERT_LT(four, 4);
        const std::int32_t wide = rng.NextInRange(INT32_MIN, INT32_MAX);  // the range needs 64 bits
        ASSERT_LT(wide, INT32_MAX);
        // One NextBelow and three NextInRange calls make four draws, so the twin advances four
        // samples to stay level, even for ranges with one possible result.
        for (int k = 0; k < 4; ++k) twin.NextUnit();
    }
    EXPECT_EQ(rng.NextUnit(), twin.NextUnit());  // three kinds of draw, one sample each
}

TEST(SubtractiveRandom, RefusesRangesTheyCannotDrawFrom) {
    SubtractiveRandom rng(3);
    EXPECT_THROW(rng.NextBelow(-1), ArgumentOutOfRangeError);
    EXPECT_THROW(rng.NextInRange(6, 5), ArgumentOutOfRangeError);
    // A bound of zero is accepted and answers 0; a negative one throws.
    EXPECT_EQ(rng.NextBelow(0), 0);
}

TEST(SubtractiveRandom, EverySeedOfTheDesignsAndTheExtremesRunsClean) {
    // Under the sanitizer build any signed overflow in seeding or sampling stops this test. The design
    // ids include many whose seeding wraps.
    std::vector<std::int32_t> seeds{INT32_MAX, INT32_MIN, INT32_MIN + 1, 161803398, 161803399, -161803399, 0};
    int designs = 0;
    for (const Cosmetics::DesignName& design : Cosmetics::CosmeticContent::Names()) {
        if (!design.id.starts_with("bg_")) continue;
        seeds.push_back(ParticleField::IdHash(design.id));
        ++designs;
    }
    // The fixed count keeps the id filter from silently matching nothing.
    EXPECT_EQ(designs, 73);
    for (const std::int32_t seed : seeds) {
        SubtractiveRandom rng(seed);
        for (int i = 0; i < 2000; ++i) {
            const double u = rng.NextUnit();
            ASSERT_TRUE(u >= 0.0 && u < 1.0) << seed;
        }
    }
}

}  // namespace
}  // namespace Brimwell::View
