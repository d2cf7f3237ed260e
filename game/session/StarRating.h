#pragma once
// One to three stars for a solved stage from the moves used against the stage's minimum. Stateless; the
// completion pipeline calls it once per solved stage with the length of the final attempt's history.
#include "game/session/StarConfig.h"

namespace Brimwell::Gameplay {

class StarRating {
public:
    StarRating() = delete;

    // The most moves that still earn three stars.
    static int ThreeStarMoveLimit(int minimumMoves, const StarConfig& config);
    // The most moves that still earn two stars.
    static int TwoStarMoveLimit(int minimumMoves, const StarConfig& config);

    // 1, 2 or 3. A null config raises ArgumentNullError("config").
    static int Calculate(int moves, int minimumMoves, bool usedExtraBottle, int hintsUsed,
                         const StarConfig* config);
    static int Calculate(int moves, int minimumMoves, bool usedExtraBottle, int hintsUsed,
                         const StarConfig& config) {
        return Calculate(moves, minimumMoves, usedExtraBottle, hintsUsed, &config);
    }
};

}  // namespace Brimwell::Gameplay
