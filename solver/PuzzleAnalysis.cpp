#include "solver/PuzzleAnalysis.h"

#include <charconv>
#include <system_error>

#include "core/Text.h"

namespace Brimwell::Solver {

namespace {

// Rounds a float measure on its own shortest digits. Widened to double first, 0.175f reads as
// 0.17499999701976776 and would round down; its digits say 0.175, which rounds up.
std::string Decimals(float value, int decimals) {
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    double asWritten = value;
    if (written.ec == std::errc()) std::from_chars(buffer, written.ptr, asWritten);
    return Text::FixedDecimals(asWritten, decimals);
}

}  // namespace

std::string PuzzleAnalysis::ToString() const {
    return Text::Format("{0} moves={1}{2} states={3}{4} dead={5} risk={6} ", std::string(Solver::ToString(status_)),
                        MinimumMoves(), isOptimal_ ? "*" : "?", reachableStates_, stateSpaceComplete_ ? "" : "+",
                        Decimals(deadStateRatio_, 2), Decimals(deadEndRisk_, 2)) +
           Text::Format("branch={0} opt={1} forced={2} temp={3} greedy={4} random={5} ({6} ms)",
                        Decimals(averageBranching_, 1), Decimals(averageOptimalChoices_, 1), forcedSteps_,
                        temporaryMoves_, Decimals(greedySolveRate_, 2), Decimals(randomSolveRate_, 2),
                        Text::FixedDecimals(elapsedMilliseconds_, 0));
}

}  // namespace Brimwell::Solver
