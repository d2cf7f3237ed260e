#include "game/session/StarRating.h"

#include <gtest/gtest.h>

#include <limits>

#include "core/Errors.h"

namespace Brimwell::Gameplay {
namespace {

struct LimitCase {
    int minimum;
    int threeStars;
    int twoStars;
};

// 20 and 100 are the minimums where a product taken in double instead of float lands on the other side
// of a whole number (24 and 115 would be wrong).
TEST(StarRatingTest, DefaultLimitsFollowTheSinglePrecisionProduct) {
    const LimitCase cases[] = {
        {0, 1, 3},    {1, 2, 4},    {5, 6, 8},     {10, 12, 15},  {14, 17, 21},
        {20, 23, 30}, {40, 46, 60}, {60, 69, 90},  {100, 116, 150}, {7, 9, 11},
    };
    const StarConfig config;
    for (const LimitCase& c : cases) {
        EXPECT_EQ(StarRating::ThreeStarMoveLimit(c.minimum, config), c.threeStars) << "minimum " << c.minimum;
        EXPECT_EQ(StarRating::TwoStarMoveLimit(c.minimum, config), c.twoStars) << "minimum " << c.minimum;
    }
}

struct RatingCase {
    int moves;
    int minimum;
    bool extraBottle;
    int hints;
    int stars;
};

TEST(StarRatingTest, CalculateWithDefaults) {
    const RatingCase cases[] = {
        {12, 10, false, 0, 3},  // at the three-star limit
        {13, 10, false, 0, 2},
        {15, 10, false, 0, 2},  // at the two-star limit
        {16, 10, false, 0, 1},
        {10, 10, true, 0, 2},   // an extra bottle caps at two
        {10, 10, false, 2, 3},  // hints do not cap by default
        {16, 10, true, 3, 1},   // a cap never lowers one star
        {0, 0, false, 0, 3},
        {-5, 10, false, 0, 3},
    };
    const StarConfig config;
    for (const RatingCase& c : cases) {
        EXPECT_EQ(StarRating::Calculate(c.moves, c.minimum, c.extraBottle, c.hints, config), c.stars)
            << c.moves << " moves, minimum " << c.minimum << ", extra " << c.extraBottle << ", hints " << c.hints;
    }
}

TEST(StarRatingTest, CapsFollowTheConfiguration) {
    StarConfig config;
    config.extraBottleCapsAtTwoStars = false;
    config.hintsCapAtTwoStars = true;
    EXPECT_EQ(StarRating::Calculate(10, 10, true, 0, config), 3);
    EXPECT_EQ(StarRating::Calculate(10, 10, false, 1, config), 2);
    EXPECT_EQ(StarRating::Calculate(20, 10, false, 1, config), 1);
}

TEST(StarRatingTest, NullConfigurationIsAnArgumentError) {
    try {
        StarRating::Calculate(10, 10, false, 0, nullptr);
        FAIL() << "expected ArgumentNullError";
    } catch (const ArgumentNullError& e) {
        EXPECT_EQ(e.ParamName(), "config");
    }
}

// Configuration comes from an asset, so extreme values must give a limit, not undefined arithmetic.
TEST(StarRatingTest, ExtremeInputsSaturate) {
    constexpr int max = std::numeric_limits<int>::max();
    const StarConfig defaults;
    EXPECT_EQ(StarRating::ThreeStarMoveLimit(max, defaults), max);
    EXPECT_EQ(StarRating::Calculate(max, max, false, 0, defaults), 3);

    StarConfig wild;
    wild.threeStarSlack = std::numeric_limits<float>::infinity();
    wild.twoStarSlack = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(StarRating::ThreeStarMoveLimit(10, wild), max);
    EXPECT_EQ(StarRating::TwoStarMoveLimit(10, wild), 13);  // NaN adds only the least slack
    wild.threeStarSlack = -1e30f;
    EXPECT_EQ(StarRating::ThreeStarMoveLimit(10, wild), 11);
}

}  // namespace
}  // namespace Brimwell::Gameplay
