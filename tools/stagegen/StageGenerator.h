#pragma once
// Makes one stage of the content plan: deals a layout with the stage's colours, bottles and mechanics,
// has the analyser solve and measure it with no extra bottle, writes the record and keeps it only when
// its solution verifies under the mechanics and the structural validator finds nothing. Deals are
// repeated until one lands within the difficulty the plan aims at for that stage; after the plan's
// number of deals the closest kept one is taken.
//
// Every deal draws from its own generator seeded by the plan seed, the stage id and the deal number,
// so a stage depends on nothing but the plan, the seed and the layouts it must not repeat: stages can
// be made in any order and on any thread. One StageGenerator belongs to one thread (it keeps its own
// analyser).
#include "puzzle/StageDefinition.h"
#include "solver/PuzzleAnalyzer.h"
#include "tools/stagegen/ContentPlan.h"

#include <string>
#include <unordered_set>
#include <vector>

namespace Brimwell::Content {

// What the plan asks of one stage.
struct StagePlan {
    int id = 0;
    int world = 0;
    double position = 0;           // 0 at the world's first stage, 1 at its last
    int colors = 0;
    IntRange capacity;
    IntRange empty;
    double targetScore = 0;
    double tolerance = 0;          // a deal within targetScore +- tolerance is taken at once
    std::vector<Mechanic> mechanics;
    bool introduces = false;       // the first stage with its (single) mechanic
    int extraBottles = 1;
    std::string theme;
};

struct GeneratedStage {
    Puzzle::StageDefinition stage;
    int deals = 0;                 // deals tried, kept or not
    bool onTarget = false;         // landed within the tolerance
};

class StageGenerator {
public:
    explicit StageGenerator(const ContentPlan& plan);

    // Raises ArgumentOutOfRangeError("stageId") outside 1..StageCount.
    StagePlan PlanFor(int stageId) const;

    // The stage, never with a canonicalHash listed in `excludedHashes`. Raises InvalidOperationError when
    // no deal at all could be kept within a generous bound of deals (a plan asking for the impossible).
    GeneratedStage Generate(int stageId, const std::unordered_set<std::string>& excludedHashes = {});

    // The seed of one deal of one stage.
    static std::uint64_t DealSeed(std::int32_t planSeed, int stageId, int deal) noexcept;

private:
    struct Candidate;
    bool TryDeal(const StagePlan& stagePlan, int deal, const std::unordered_set<std::string>& excludedHashes,
                 Puzzle::StageDefinition& stage, double& score);

    const ContentPlan& plan_;
    Solver::PuzzleAnalyzer analyzer_;
};

}  // namespace Brimwell::Content
