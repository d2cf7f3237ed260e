#pragma once
// The content tool's difficulty figure of a stage and the tier it falls in. The figure grows with the
// length of the shortest solution, scaled up by how easily a wrong pour leads to a dead end and by how
// often a simple greedy player fails, plus a fixed amount for each mechanic the player has to keep in
// mind. Tiers are bands of the figure whose edges the content plan sets.
#include "puzzle/DifficultyTier.h"
#include "puzzle/StageMetrics.h"
#include "puzzle/StageRuleFlags.h"

#include <span>

namespace Brimwell::Content {

class DifficultyScale {
public:
    DifficultyScale() = delete;

    // `moveLimitSlack` is the number of moves the limit allows beyond the stored solution (ignored
    // without a move limit): the closer the limit, the more it adds.
    static double Score(int minimumMoves, const Puzzle::StageMetrics& metrics, Puzzle::StageRuleFlags flags,
                        int moveLimitSlack);

    // Tutorial below the first threshold, the next tier at or above each further one, Master at or above
    // the last of the six.
    static Puzzle::DifficultyTier TierOf(double score, std::span<const double> thresholds);
};

}  // namespace Brimwell::Content
