#pragma once
// Analysis figures the offline stage tooling writes into a stage record: the stage analyser's measures
// and three counts of the starting layout. Nothing in the game reads them; the structural validator only
// requires the record to be present. Field names are the keys of the stage data, in stored order.
#include <cstdint>

namespace Brimwell::Puzzle {

struct StageMetrics {
    std::int32_t reachableStates = 0;
    bool stateSpaceComplete = false;
    float deadStateRatio = 0.0f;
    float deadEndRisk = 0.0f;
    float averageBranching = 0.0f;
    float averageOptimalChoices = 0.0f;
    std::int32_t forcedSteps = 0;
    std::int32_t temporaryMoves = 0;
    float greedySolveRate = 0.0f;
    float randomSolveRate = 0.0f;
    std::int32_t initialRuns = 0;      // PuzzleLayout::CountRuns of the start
    std::int32_t freeSlots = 0;        // PuzzleLayout::FreeSlots of the start
    std::int32_t emptyContainers = 0;  // PuzzleLayout::EmptyContainerCount of the start

    StageMetrics Clone() const { return *this; }

    bool operator==(const StageMetrics&) const = default;
};

}  // namespace Brimwell::Puzzle
