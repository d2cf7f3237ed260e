#pragma once
// The limits of one search. A plain record: set what you need, the rest keeps its default.

namespace Brimwell::Solver {

struct SolverOptions {
    // Weight w of the estimate in cost + w x estimate. Below 1 acts as 1; 1 finds shortest solutions,
    // more finds one sooner. Very large weights are cut to a bound that keeps priorities small.
    int HeuristicWeight = 1;
    int MaxExpandedStates = 2000000;
    int MaxStoredStates = 6000000;
    // Wall-time budget of the call; 0 or less means none. Read every 1024 expansions.
    int MaxMilliseconds = 0;
    // Most pours a solution may take (the moves left under a move limit); 0 or less means no bound. With
    // a bound, Unsolvable proves that no solution within it exists. States whose cost and estimate pass
    // the bound are never stored, so a tight bound shrinks the search rather than growing it.
    int MaxDepth = 0;
    // Most bytes the search's state table, node arrays and open queue may hold; 0 or less means none.
    // The bound is turned into a stored-state limit from the size of one state of the layout.
    long long MaxSearchBytes = 0;

    // Shortest solutions, no time limit.
    static SolverOptions Optimal(int maxExpandedStates) {
        return SolverOptions{1, maxExpandedStates, 6000000, 0};
    }
    // A quick, not necessarily shortest solution within a time budget (the hint profile).
    static SolverOptions Fast(int maxExpandedStates, int maxMilliseconds) {
        return SolverOptions{3, maxExpandedStates, 6000000, maxMilliseconds};
    }
};

}  // namespace Brimwell::Solver
