/*
 * Runs the generator over the stages of a plan on several threads, then checks and tabulates
 * finished stages. Generation has two phases: workers fill a result slot per stage in parallel,
 * and a single pass in id order then redeals stages whose layout is already taken. That second
 * phase has to be sequential, since whether a stage is a repeat depends on the ones before it. The
 * validation and table functions work only on the stage list they are given and return text.
 */
#include "tools/stagegen/ContentRun.h"

#include "core/Text.h"
#include "puzzle/SolutionVerifier.h"
#include "puzzle/StageStructureValidator.h"
#include "tools/stagegen/StageGenerator.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <exception>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <unordered_set>

namespace Brimwell::Content {

namespace {

using Puzzle::StageDefinition;
using Puzzle::StageRuleFlags;

// Never cuts: a text as wide as its column or wider is kept whole, and the next column then
// follows without a gap.
std::string Pad(std::string text, std::size_t width)
{
    if (text.size() < width) {
        text.append(width - text.size(), ' ');
    }
    return text;
}

// Equal ends collapse to one number, so 4 and 4 give "4" while 2 and 4 give "2-4".
std::string RangeText(int low, int high)
{
    return low == high ? std::to_string(low) : std::to_string(low) + "-" + std::to_string(high);
}

}  // namespace

// An empty id list means every stage of the plan. The result is in ascending id order whatever
// order was asked for, and an exception from generating a stage reaches the caller after all
// threads have been joined.
ContentRunResult ContentRun::Generate(const ContentPlan& plan, const ContentRunOptions& options)
{
    std::vector<int> ids = options.stageIds;
    if (ids.empty()) {
        for (int id = 1; id <= plan.StageCount(); ++id) {
            ids.push_back(id);
        }
    }
    // Removing repeats matters beyond saving work: an id listed twice would fill two slots and
    // appear twice in the result.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());

    // Sized once and never grown while workers run. An index goes to one worker only, so the slots
    // can be written without the lock.
    std::vector<GeneratedStage> made(ids.size());
    std::atomic<std::size_t> next{0};
    std::mutex lock;
    ContentProgress progress{0, static_cast<int>(ids.size()), 0};
    std::exception_ptr failure;
    const auto work = [&] {
        // Workers do not share a generator; the plan is the common input.
        StageGenerator generator(plan);
        for (;;) {
            // Fetching and raising the counter is one atomic step, so two workers cannot get the
            // same index.
            const std::size_t index = next.fetch_add(1);
            if (index >= ids.size()) {
                return;
            }
            try {
                made[index] = generator.Generate(ids[index]);
            } catch (...) {
                const std::lock_guard guard(lock);
                failure = std::current_exception();
                // Moves the counter to the end so that other workers stop at their next fetch.
                // Stages already under way still finish, and if several fail the last stored
                // exception is the one raised.
                next = ids.size();
                return;
            }
            // Covers the callback as well as the counters, so progress calls never overlap and
            // done rises by one each time. A slow callback holds up the other workers.
            const std::lock_guard guard(lock);
            ++progress.done;
            progress.deals += made[index].deals;
            if (options.progress) {
                options.progress(progress);
            }
        }
    };
    // Zero or negative requests become one thread, and 8 threads for 3 stages become 3. The inner
    // maximum keeps the upper bound at 1 for an empty list, as clamp needs bounds in order.
    const int threads = std::clamp(options.threads, 1, static_cast<int>(std::max<std::size_t>(1, ids.size())));
    std::vector<std::thread> workers;
    // Starts at 1 because the calling thread does a share of the work itself.
    for (int i = 1; i < threads; ++i) {
        workers.emplace_back(work);
    }
    work();
    for (auto& worker : workers) {
        worker.join();
    }
    // Checked after the joins, when no worker can still write to it.
    if (failure) {
        std::rethrow_exception(failure);
    }

    ContentRunResult result;
    std::unordered_set<std::string> earlier;
    StageGenerator generator(plan);
    for (std::size_t i = 0; i < made.size(); ++i) {
        // The lower id keeps its deal and the later one is dealt again, with the hashes taken so
        // far handed to the generator.
        if (earlier.contains(made[i].stage.canonicalHash)) {
            made[i] = generator.Generate(ids[i], earlier);
            ++result.redealt;
        }
        // Comes after a possible redeal, so the set holds the hash of the layout that was kept.
        earlier.insert(made[i].stage.canonicalHash);
        result.deals += made[i].deals;
        if (!made[i].onTarget) {
            ++result.offTarget;
        }
        result.stages.push_back(std::move(made[i].stage));
    }
    return result;
}

// Gathers every problem instead of stopping at the first; clean is set to whether the list stayed
// empty.
std::string ContentRun::ValidationSummary(const std::vector<StageDefinition>& stages, bool& clean)
{
    std::vector<std::string> problems;
    std::set<std::string> hashes;
    int proven = 0;
    for (std::size_t i = 0; i < stages.size(); ++i) {
        const StageDefinition& stage = stages[i];
        const std::string name = "Stage " + std::to_string(stage.id);
        // Ids must run from 1 without gaps in list order, which is what lets the success text say
        // "ids 1..{0}".
        if (stage.id != static_cast<int>(i) + 1) {
            problems.push_back(name + " sits at position " + std::to_string(i + 1) + ".");
        }
        for (const std::string& issue : Puzzle::StageStructureValidator::Validate(stage)) {
            problems.push_back(name + ": " + issue);
        }
        // A replay that throws becomes a problem line for its stage, so one broken record does not
        // hide the findings on the rest.
        try {
            const auto verdict =
                Puzzle::SolutionVerifier::Verify(*stage.GetLayout(), stage.GetSolution(), stage.GetRules().get());
            if (!verdict.IsValidSolution()) {
                problems.push_back(name + ": the stored solution fails: " + verdict.ToString() + ".");
            }
        } catch (const std::exception& e) {
            problems.push_back(name + ": the stored solution cannot be replayed: " + e.what());
        }
        // The insertion fails when the hash is already present, so the first holder passes and
        // later ones are reported.
        if (!hashes.insert(stage.canonicalHash).second) {
            problems.push_back(name + " repeats the layout of an earlier stage (" + stage.canonicalHash + ").");
        }
        if (stage.minimumMovesProven) {
            ++proven;
        }
    }
    clean = problems.empty();
    const std::string count = std::to_string(stages.size());
    std::string text;
    if (clean) {
        text = Text::Format("{0} stages, ids 1..{0}: every record passes the structure checks, every stored solution "
                            "solves its stage under its mechanics with no extra bottle, no two stages share a layout; "
                            "{1} of {0} minimums proven optimal.",
                            count, proven);
    } else {
        text = Text::Format("{0} stages, {1} problems:", count, problems.size());
        for (const std::string& problem : problems) {
            text += "\n" + problem;
        }
    }
    return text;
}

std::string ContentRun::SummaryTable(const std::vector<StageDefinition>& stages)
{
    struct World {
        int count = 0;
        // The low marks start high and the high marks at 0, so the first stage counted replaces
        // them.
        int colorLow = 99, colorHigh = 0, capacityLow = 99, capacityHigh = 0;
        StageRuleFlags mechanics = StageRuleFlags::None;
        int tiers[7] = {};
        long long moves = 0;
        int proven = 0;
        std::vector<int> states;
        int complete = 0;
        double score = 0;
    };
    // An ordered map, so the rows come out by world number even if the stages are mixed.
    std::map<int, World> worlds;
    for (const StageDefinition& stage : stages) {
        World& w = worlds[stage.world];
        ++w.count;
        w.colorLow = std::min(w.colorLow, stage.colorCount);
        w.colorHigh = std::max(w.colorHigh, stage.colorCount);
        w.capacityLow = std::min(w.capacityLow, stage.capacity);
        w.capacityHigh = std::max(w.capacityHigh, stage.capacity);
        w.mechanics |= stage.specialRules;
        // Clamped so that a tier value outside 0..6 counts in the nearest column instead of
        // writing past the array.
        ++w.tiers[std::clamp(static_cast<int>(stage.tier), 0, 6)];
        w.moves += stage.minimumMoves;
        w.proven += stage.minimumMovesProven ? 1 : 0;
        w.score += stage.difficultyScore;
        // Stages without metrics still count in the other columns but add nothing to the state
        // figures.
        if (stage.metrics) {
            w.states.push_back(stage.metrics->reachableStates);
            w.complete += stage.metrics->stateSpaceComplete ? 1 : 0;
        }
    }
    std::string table = "world stages colors cap  mean-moves proven mean-score tiers T/E/M/H/V/X/S        "
                        "states min/median/max (complete)  mechanics\n";
    for (auto& [number, w] : worlds) {
        // Sorting puts the minimum first and the maximum last. The middle index takes the upper of
        // two middle values: with 4 entries it is index 2, the third.
        std::sort(w.states.begin(), w.states.end());
        std::string tiers;
        for (int t = 0; t < 7; ++t) {
            tiers += (t ? "/" : "") + std::to_string(w.tiers[t]);
        }
        const std::string states =
            w.states.empty() ? std::string("-")
                             : Text::Format("{0}/{1}/{2} ({3})", w.states.front(), w.states[w.states.size() / 2],
                                            w.states.back(), w.complete);
        // The widths must match the heading above. Dividing by count cannot hit zero, because a
        // world enters the map only with a stage.
        table += Pad(std::to_string(number), 6) + Pad(std::to_string(w.count), 7) +
                 Pad(RangeText(w.colorLow, w.colorHigh), 7) + Pad(RangeText(w.capacityLow, w.capacityHigh), 5) +
                 Pad(Text::FixedDecimals(static_cast<double>(w.moves) / w.count, 1), 11) +
                 Pad(std::to_string(w.proven), 7) + Pad(Text::FixedDecimals(w.score / w.count, 1), 11) +
                 Pad(tiers, 28) + Pad(states, 36) + Puzzle::ToString(w.mechanics) + "\n";
    }
    return table;
}

}  // namespace Brimwell::Content
