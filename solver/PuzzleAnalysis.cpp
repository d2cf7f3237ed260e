#include "solver/PuzzleAnalysis.h"

#include "core/Text.h"

namespace Brimwell::Solver {

std::string PuzzleAnalysis::ToString() const {
    using Text::FixedDecimals;
    return Text::Format("{0} moves={1}{2} states={3}{4} dead={5} risk={6} ", std::string(Solver::ToString(status_)),
                        MinimumMoves(), isOptimal_ ? "*" : "?", reachableStates_, stateSpaceComplete_ ? "" : "+",
                        FixedDecimals(deadStateRatio_, 2), FixedDecimals(deadEndRisk_, 2)) +
           Text::Format("branch={0} opt={1} forced={2} temp={3} greedy={4} random={5} ({6} ms)",
                        FixedDecimals(averageBranching_, 1), FixedDecimals(averageOptimalChoices_, 1), forcedSteps_,
                        temporaryMoves_, FixedDecimals(greedySolveRate_, 2), FixedDecimals(randomSolveRate_, 2),
                        FixedDecimals(elapsedMilliseconds_, 0));
}

}  // namespace Brimwell::Solver
