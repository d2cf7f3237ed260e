#pragma once
// Enumerates a stage's reachable state space for analysis, rather than searching it: breadth-first
// from the start up to a state limit, with exactly the solver's states, mechanics and pruned moves, and
// for a complete space the distance of every state to the nearest goal.
//
// Each call builds its own space and reads only the layout and rules, so calls on different threads do
// not interfere. The cancellation is read every 4096 states.
#include "core/CancellationToken.h"
#include "solver/StateSpace.h"

namespace Brimwell::Puzzle {
class PuzzleLayout;
class StageRules;
}  // namespace Brimwell::Puzzle

namespace Brimwell::Solver {

class StateSpaceExplorer {
public:
    StateSpaceExplorer() = delete;

    // The space of `layout` under the mechanics of `rules` (may be null) from a fresh play: nothing
    // opened, defused or moved. Processing stops, leaving an incomplete space, once more than
    // `maxStates` states are stored, on cancellation, or when memory runs out. A pour that solves the
    // board counts as a goal even when a bomb's count runs out with it, as in the play.
    static StateSpace Explore(const Puzzle::PuzzleLayout& layout, const Puzzle::StageRules* rules, int maxStates,
                              CancellationToken cancellation = {});
    // The same without any stage mechanic.
    static StateSpace Explore(const Puzzle::PuzzleLayout& layout, int maxStates, CancellationToken cancellation = {});

private:
    // Multi-source breadth-first search from the goals over the reversed edges.
    static std::vector<int> ComputeDistances(int stateCount, std::span<const int> goals, std::span<const int> edgeStart,
                                             std::span<const int> edgeTarget);
};

}  // namespace Brimwell::Solver
