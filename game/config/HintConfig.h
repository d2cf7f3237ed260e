#pragma once
// Limits of the hint search, held by the game configuration under "hints"; the field names are its keys.
// Read by the hint worker as well as the main thread, so nothing changes it once the game runs.

namespace Brimwell::Gameplay {

struct HintConfig {
    // Expansion budget of the main search.
    int solverExpansions = 60000;
    // Time budget of the main search; 0 or less means none.
    int solverMilliseconds = 400;
    // Most pours the undo probes take back by search when the position is lost; past them only taking
    // back every pour is offered.
    int maxUndoProbe = 12;
    // Expansion budget of each probe search (extra bottle, each undo depth); probes have no time budget.
    int probeExpansions = 15000;
};

}  // namespace Brimwell::Gameplay
