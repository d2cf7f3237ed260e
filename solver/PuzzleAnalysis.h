#pragma once
// What the stage analyser measured about one stage. The measures carry the names of the stage record's
// metrics. Read-only to everyone but the analyser, which fills it in; a fresh one reads Solved with no
// moves and every measure 0 or false.
//
// The two ways of measuring do not give comparable figures: a fully enumerated space counts the
// search's pruned canonical pours per step (pours that lose the stage do not count), while a space too
// large to enumerate counts the game's own productive legal pours along the solver's solution and
// counts those that lose as dead ends.
#include <string>
#include <vector>

#include "puzzle/Move.h"
#include "solver/SolveStatus.h"

namespace Brimwell::Solver {

class PuzzleAnalysis {
public:
    SolveStatus Status() const noexcept { return status_; }
    bool IsSolvable() const noexcept { return status_ == SolveStatus::Solved; }
    // Solution is a shortest solution.
    bool IsOptimal() const noexcept { return isOptimal_; }
    // In the layout's own container indices.
    const std::vector<Puzzle::Move>& Solution() const noexcept { return solution_; }
    int MinimumMoves() const noexcept { return static_cast<int>(solution_.size()); }
    bool StateSpaceComplete() const noexcept { return stateSpaceComplete_; }
    // States enumerated, or states the fallback solver stored.
    int ReachableStates() const noexcept { return reachableStates_; }
    // Share of enumerated states from which no goal is reachable.
    float DeadStateRatio() const noexcept { return deadStateRatio_; }
    // Average over the solution's steps of the share of moves that lead to a dead state.
    float DeadEndRisk() const noexcept { return deadEndRisk_; }
    // Average number of moves available per step of the solution.
    float AverageBranching() const noexcept { return averageBranching_; }
    // Average number of moves per step that stay on a shortest path.
    float AverageOptimalChoices() const noexcept { return averageOptimalChoices_; }
    // Steps with exactly one move that stays on a shortest path.
    int ForcedSteps() const noexcept { return forcedSteps_; }
    // Solution moves that pour into an empty bottle.
    int TemporaryMoves() const noexcept { return temporaryMoves_; }
    // Shares of simulated players that reached a goal.
    float GreedySolveRate() const noexcept { return greedySolveRate_; }
    float RandomSolveRate() const noexcept { return randomSolveRate_; }
    // States the fallback solver expanded.
    int SolverExpansions() const noexcept { return solverExpansions_; }
    // Wall time of the analysis; 0 when it was cancelled.
    double ElapsedMilliseconds() const noexcept { return elapsedMilliseconds_; }

    // One line, for example
    // "Solved moves=3* states=7 dead=0.00 risk=0.00 branch=1.7 opt=1.3 forced=2 temp=1 greedy=1.00 random=1.00 (0 ms)":
    // "*" marks an optimal solution ("?" otherwise), "+" after the state count an incomplete enumeration.
    std::string ToString() const;

private:
    friend class PuzzleAnalyzer;

    SolveStatus status_ = SolveStatus::Solved;
    bool isOptimal_ = false;
    std::vector<Puzzle::Move> solution_;
    bool stateSpaceComplete_ = false;
    int reachableStates_ = 0;
    float deadStateRatio_ = 0;
    float deadEndRisk_ = 0;
    float averageBranching_ = 0;
    float averageOptimalChoices_ = 0;
    int forcedSteps_ = 0;
    int temporaryMoves_ = 0;
    float greedySolveRate_ = 0;
    float randomSolveRate_ = 0;
    int solverExpansions_ = 0;
    double elapsedMilliseconds_ = 0;
};

}  // namespace Brimwell::Solver
