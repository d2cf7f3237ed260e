#pragma once
// The limits and seed of one stage analysis. A plain record: set what you need, the rest keeps its
// default.
#include <cstdint>

namespace Brimwell::Solver {

struct AnalysisOptions {
    // State limit of the full enumeration; a larger space is measured through the solver instead.
    int MaxEnumeratedStates = 400000;
    // Expansion limit of each solve when the space is too large to enumerate.
    int MaxSolverExpansions = 1500000;
    // Expansion limit of each dead-end probe along that solve's solution.
    int FallbackProbeExpansions = 15000;
    // Simulated players of each kind (greedy and random).
    int Playouts = 48;
    // Seed of the simulated players; the same seed repeats every figure exactly.
    uint64_t PlayoutSeed = 1;
};

}  // namespace Brimwell::Solver
