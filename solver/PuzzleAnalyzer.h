#pragma once
// Measures a stage for the stage tooling (the running game never calls it). A stage whose reachable
// space fits the enumeration limit is enumerated whole: the analyser reads off a shortest solution, the
// choices along a natural shortest path and how often simulated greedy and random players get through.
// A larger stage is solved instead, and every productive move along the solver's solution is probed
// for a dead end.
//
// One analyser serves one analysis at a time on one thread (it keeps its solver and scratch lists);
// analyses of different stages run in parallel on separate analysers. The cancellation is read every
// 4096 enumerated states, every 1024 expansions of each solve and between the analysis steps; a
// cancelled analysis reports Cancelled and no figures.
#include <array>
#include <cstdint>
#include <vector>

#include "core/CancellationToken.h"
#include "solver/AnalysisOptions.h"
#include "solver/PuzzleAnalysis.h"
#include "solver/PuzzleSolver.h"
#include "solver/StateSpace.h"

namespace Brimwell::Puzzle {
class PuzzleLayout;
class StageRules;
}  // namespace Brimwell::Puzzle

namespace Brimwell::Solver {

class PuzzleAnalyzer {
public:
    PuzzleAnalyzer();

    // Analyses `layout` under the mechanics of `rules` (null: none) from a fresh play. The move limit,
    // hidden layers and the tight flag play no part. A solver path that cannot be turned back into moves
    // raises InvalidOperationError, as the solver does.
    PuzzleAnalysis Analyze(const Puzzle::PuzzleLayout& layout, const Puzzle::StageRules* rules,
                           const AnalysisOptions& options = {}, CancellationToken cancellation = {});
    // The same without any stage mechanic.
    PuzzleAnalysis Analyze(const Puzzle::PuzzleLayout& layout, const AnalysisOptions& options = {},
                           CancellationToken cancellation = {});

    // Steps a simulated player may take before giving up, for a shortest solution of `moves` moves.
    static int PlayerStepLimit(int moves) noexcept;

private:
    enum class PlayerKind : uint64_t { Greedy = 1, Random = 2 };

    bool AnalyzeComplete(const Puzzle::PuzzleLayout& layout, const StateSpace& space, const AnalysisOptions& options,
                         CancellationToken cancellation, PuzzleAnalysis& analysis);
    bool AnalyzeWithSolver(const Puzzle::PuzzleLayout& layout, const Puzzle::StageRules* rules,
                           const AnalysisOptions& options, CancellationToken cancellation, PuzzleAnalysis& analysis);
    // Share of players that reach a goal within `stepLimit` steps; false when cancelled.
    bool SimulatePlayers(const StateSpace& space, PlayerKind kind, const AnalysisOptions& options, int stepLimit,
                         CancellationToken cancellation, float& rate);
    int Estimate(const StateSpace& space, int state);

    PuzzleSolver solver_;
    std::vector<int> candidates_;
    std::vector<uint32_t> codes_;
    std::array<int, 16> bottomCounts_{};
};

}  // namespace Brimwell::Solver
