#include "game/session/StarRating.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/Errors.h"

namespace Brimwell::Gameplay {
namespace {

constexpr std::int64_t IntMin = std::numeric_limits<int>::min();
constexpr std::int64_t IntMax = std::numeric_limits<int>::max();

// The product stays in float: widening the slack to double first moves the limits (0.15f x 20 is 3 in
// float but 3.0000001 in double).
int MoveLimit(int minimumMoves, float fraction, int leastSlack) {
    const float product = fraction * static_cast<float>(minimumMoves);
    const float ceiling = std::ceil(product);
    // A configuration read from an asset may hold any float; converting an out-of-range or NaN float to
    // int is undefined, so those saturate (NaN adds nothing beyond the least slack).
    std::int64_t slack = 0;
    if (std::isnan(ceiling)) {
        slack = IntMin;
    } else if (ceiling >= static_cast<float>(IntMax)) {
        slack = IntMax;
    } else if (ceiling <= static_cast<float>(IntMin)) {
        slack = IntMin;
    } else {
        slack = static_cast<std::int64_t>(ceiling);
    }
    const std::int64_t limit = static_cast<std::int64_t>(minimumMoves) + std::max<std::int64_t>(leastSlack, slack);
    return static_cast<int>(std::clamp(limit, IntMin, IntMax));
}

}  // namespace

int StarRating::ThreeStarMoveLimit(int minimumMoves, const StarConfig& config) {
    return MoveLimit(minimumMoves, config.threeStarSlack, config.threeStarMinimumSlack);
}

int StarRating::TwoStarMoveLimit(int minimumMoves, const StarConfig& config) {
    return MoveLimit(minimumMoves, config.twoStarSlack, config.twoStarMinimumSlack);
}

int StarRating::Calculate(int moves, int minimumMoves, bool usedExtraBottle, int hintsUsed,
                          const StarConfig* config) {
    if (config == nullptr) throw ArgumentNullError("config");
    int stars = 1;
    if (moves <= ThreeStarMoveLimit(minimumMoves, *config)) {
        stars = 3;
    } else if (moves <= TwoStarMoveLimit(minimumMoves, *config)) {
        stars = 2;
    }
    if (usedExtraBottle && config->extraBottleCapsAtTwoStars) stars = std::min(stars, 2);
    if (hintsUsed > 0 && config->hintsCapAtTwoStars) stars = std::min(stars, 2);
    return stars;
}

}  // namespace Brimwell::Gameplay
