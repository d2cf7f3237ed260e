#pragma once
// The answer of one search. Immutable; Moves are in the layout's own container indices, and empty for
// every status but Solved (and for a start that was solved already).
#include <string>
#include <vector>

#include "puzzle/Move.h"
#include "solver/SolveStatus.h"

namespace Brimwell::Solver {

class SolveResult {
public:
    SolveResult(SolveStatus status, std::vector<Puzzle::Move> moves, bool isOptimal, int expandedStates,
                int storedStates, double elapsedMilliseconds, long long searchBytes = 0);

    // The shared empty move list.
    static const std::vector<Puzzle::Move>& NoMoves();

    SolveStatus Status() const noexcept { return status_; }
    const std::vector<Puzzle::Move>& Moves() const noexcept { return moves_; }
    // Only ever true for Solved: the search ran with weight 1, so no shorter solution exists.
    bool IsOptimal() const noexcept { return isOptimal_; }
    int ExpandedStates() const noexcept { return expandedStates_; }
    int StoredStates() const noexcept { return storedStates_; }
    // Wall time of the whole call, fractional milliseconds.
    double ElapsedMilliseconds() const noexcept { return elapsedMilliseconds_; }
    // Bytes the search held at its end: state table, node arrays and open queue (0 when it stored none).
    long long SearchBytes() const noexcept { return searchBytes_; }
    bool IsSolved() const noexcept { return status_ == SolveStatus::Solved; }

    // "Solved in 12 moves (optimal), expanded 40, stored 130, 0.3 ms"
    std::string ToString() const;

private:
    SolveStatus status_;
    std::vector<Puzzle::Move> moves_;
    bool isOptimal_;
    int expandedStates_;
    int storedStates_;
    double elapsedMilliseconds_;
    long long searchBytes_;
};

}  // namespace Brimwell::Solver
