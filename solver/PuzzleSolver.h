#pragma once
// The search entry point: weighted best-first search (cost so far + weight x estimate) over canonical
// packed states, with the goal test made when a child is generated, limits on expanded and stored states
// and on time, and cooperative cancellation.
//
// The search runs entirely on the calling thread and only reads the layout, rules and rule state. The
// node arrays and the open queue stay with the instance and serve its next call, so one instance runs
// one search at a time; the hint worker makes its own. Cancellation and the clock are read every 1024
// expansions.
#include <array>
#include <cstdint>
#include <vector>

#include "core/CancellationToken.h"
#include "solver/BucketQueue.h"
#include "solver/SolveResult.h"
#include "solver/SolverOptions.h"

namespace Brimwell::Puzzle {
class Board;
class PuzzleLayout;
class RuleState;
class StageRules;
}  // namespace Brimwell::Puzzle

namespace Brimwell::Solver {

class PuzzleSolver {
public:
    PuzzleSolver();

    // Solves `layout` under the stage mechanics of `rules` from the play's mechanic state `state`
    // (either may be null: no mechanics, or a fresh play). The move limit, hidden layers and the tight
    // flag are not the search's business; the caller owns them.
    SolveResult Solve(const Puzzle::PuzzleLayout& layout, const Puzzle::StageRules* rules,
                      const Puzzle::RuleState* state, const SolverOptions& options = {},
                      CancellationToken cancellation = {});
    // The same without any stage mechanic.
    SolveResult Solve(const Puzzle::PuzzleLayout& layout, const SolverOptions& options = {},
                      CancellationToken cancellation = {});
    // The same on the board's current contents, without any stage mechanic.
    SolveResult Solve(const Puzzle::Board& board, const SolverOptions& options = {},
                      CancellationToken cancellation = {});

    // Bytes the last search held at its end: state table, node arrays and open queue.
    int64_t LastSearchBytes() const noexcept { return lastSearchBytes_; }

    // What one stored state of `words`-word keys costs at most: its key and hash, two table slots, its
    // node entries and two open-queue entries. The arrays grow by doubling, so they may hold up to twice
    // this per state.
    static constexpr long long BytesPerState(int words) noexcept {
        return 8LL * words + 4 + 2 * 4 + (3 * 4 + 1) + 2 * 4;
    }

    // Weights above this act as it; with the estimate capped at 255 it keeps every priority, and so the
    // open queue's slot array, small.
    static constexpr int MaxHeuristicWeight = 1000;

private:
    void EnsureNodeCapacity(size_t required);

    std::vector<int> parent_;
    std::vector<int> cost_;
    std::vector<int> expandedAt_;
    std::vector<uint8_t> estimate_;
    std::array<int, 16> bottomCounts_{};
    BucketQueue open_;
    int64_t lastSearchBytes_ = 0;
};

}  // namespace Brimwell::Solver
