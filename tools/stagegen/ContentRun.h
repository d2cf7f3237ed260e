#pragma once
// A whole run of the content tool: every stage of the plan made on a few threads, then checked together
// (ids, structure, solutions, distinct layouts), with the texts the tool prints and stores.
#include "puzzle/StageDefinition.h"
#include "tools/stagegen/ContentPlan.h"

#include <functional>
#include <string>
#include <vector>

namespace Brimwell::Content {

struct ContentProgress {
    int done = 0;
    int total = 0;
    int deals = 0;
};

struct ContentRunOptions {
    int threads = 1;
    // Stages to make; empty means every stage of the plan. A partial run skips the uniqueness pass
    // against stages it did not make.
    std::vector<int> stageIds;
    // Called under a lock after each stage, from the worker that finished it.
    std::function<void(const ContentProgress&)> progress;
};

struct ContentRunResult {
    std::vector<Puzzle::StageDefinition> stages;  // by id
    int deals = 0;
    int offTarget = 0;   // stages that took the closest deal rather than one within the tolerance
    int redealt = 0;     // stages made again because an earlier stage had the same layout
};

class ContentRun {
public:
    ContentRun() = delete;

    // Makes the stages: each on its own in parallel, then, in id order, any stage whose layout repeats
    // an earlier one is made again excluding the layouts before it. So every stage is exactly what
    // StageGenerator::Generate gives for it when told the layouts of the stages before it.
    static ContentRunResult Generate(const ContentPlan& plan, const ContentRunOptions& options);

    // The structural and solution checks of a finished set, as the database's validation summary. Sets
    // `clean` when the ids run 1..N and no check found anything.
    static std::string ValidationSummary(const std::vector<Puzzle::StageDefinition>& stages, bool& clean);

    // One line per world: stages, colours, capacities, mechanics, tiers, mean optimal moves, state-space
    // sizes.
    static std::string SummaryTable(const std::vector<Puzzle::StageDefinition>& stages);
};

}  // namespace Brimwell::Content
