/*
 * Deals candidate layouts for a stage, measures each and keeps one whose difficulty suits the
 * plan. Generate asks PlanFor once for the colours, mechanics and target, then calls TryDeal with
 * deal numbers 0, 1, 2 and so on; TryDeal either fills a complete record with its score or turns
 * the deal down. The first record within the tolerance wins, otherwise the nearest one. No random
 * state passes between calls, since each deal seeds its own generator from the plan seed, stage id
 * and deal number; only the plan reference and the analyser last from one call to the next.
 */
#include "tools/stagegen/StageGenerator.h"

#include "core/Errors.h"
#include "core/Text.h"
#include "puzzle/DeterministicRandom.h"
#include "puzzle/LayoutCodec.h"
#include "puzzle/SolutionCodec.h"
#include "puzzle/SolutionVerifier.h"
#include "puzzle/StageRules.h"
#include "puzzle/StageStructureValidator.h"
#include "tools/stagegen/CanonicalHash.h"
#include "tools/stagegen/DifficultyScale.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>

namespace Brimwell::Content {

namespace {

using Puzzle::DeterministicRandom;
using Puzzle::PuzzleLayout;
using Puzzle::StageDefinition;
using Puzzle::StageRules;

// Stream numbers that keep the draws of the stage's plan, its deals and its simulated players apart.
constexpr std::uint64_t PlanStream = 1;
constexpr std::uint64_t PlayerStream = 2;
// Deal n uses stream 1000 + n, so deal 0 has 1000 and deal 3 has 1003, and no deal can meet
// streams 1 or 2.
constexpr std::uint64_t DealStreamBase = 1000;

// Past the plan's number of deals the generator keeps dealing until one can be kept at all; this bounds
// that for a plan that asks for the impossible.
constexpr int DealBoundFactor = 8;

// Going through the unsigned 32-bit type keeps a negative seed from being sign-extended: -1
// becomes 4294967295, with the upper 32 bits zero.
std::uint64_t PlanSeedBits(std::int32_t seed) { return static_cast<std::uint32_t>(seed); }

// Rounds to the nearest whole number, halves away from zero: 4..7 at 0.5 is 5.5 and gives 6. At 0
// and 1 the result is exactly low and high.
int Lerp(IntRange range, double t) { return static_cast<int>(std::lround(range.low + (range.high - range.low) * t)); }

double Lerp(FloatRange range, double t) { return range.low + (range.high - range.low) * t; }

// `count` distinct entries of `pool`, in drawing order.
std::vector<int> Pick(DeterministicRandom& random, std::vector<int> pool, int count)
{
    random.Shuffle(pool);
    // Without the clamp, a count above the pool's size would make resize append zeros, which
    // callers would take for bottle 0 or for the mechanic numbered 0.
    pool.resize(static_cast<std::size_t>(std::clamp(count, 0, static_cast<int>(pool.size()))));
    return pool;
}

// Records the capacity and number of empty bottles this deal drew, not the plan's ranges, along
// with the planned colours and target. Mechanics are joined with "+", or given as "none".
std::string ProfileText(const StagePlan& stagePlan, int capacity, int empty)
{
    std::string mechanics;
    for (const Mechanic mechanic : stagePlan.mechanics) {
        mechanics += mechanics.empty() ? "" : "+";
        mechanics += NameOf(mechanic);
    }
    return Text::Format("colors {0}, capacity {1}, empty {2}, target {3}, mechanics {4}{5}", stagePlan.colors,
                        capacity, empty, Text::FixedDecimals(stagePlan.targetScore, 1),
                        mechanics.empty() ? std::string("none") : mechanics,
                        stagePlan.introduces ? std::string(" (introduced)") : std::string());
}

}  // namespace

// Only a reference to the plan is kept, so the plan must outlive the generator.
StageGenerator::StageGenerator(const ContentPlan& plan) : plan_(plan) {}

// Rebuilds the full 64-bit seed from three numbers. The stage record stores only its low 32 bits,
// so a deal is repeated from these numbers, not from the record.
std::uint64_t StageGenerator::DealSeed(std::int32_t planSeed, int stageId, int deal) noexcept
{
    return DeterministicRandom::MixSeed(PlanSeedBits(planSeed), static_cast<std::uint64_t>(stageId),
                                        DealStreamBase + static_cast<std::uint64_t>(deal));
}

// Settles the plan in layers: the world's values, then an introduction or its practice stages,
// then a random mix of known mechanics if neither applied, then overrides, and last the tolerance.
// The result depends only on the plan and the id.
StagePlan StageGenerator::PlanFor(int stageId) const
{
    if (stageId < 1 || stageId > plan_.StageCount()) {
        throw ArgumentOutOfRangeError("stageId");
    }
    const int index = (stageId - 1) / plan_.stagesPerWorld;
    const WorldPlan& world = plan_.worlds[static_cast<std::size_t>(index)];
    StagePlan stage;
    stage.id = stageId;
    stage.world = world.world;
    // With 20 stages per world, stage 21 has index 1 and position 0/19 = 0, and stage 40 has
    // position 19/19 = 1. The cast to double matters: whole-number division would give 0 for every
    // stage but the last of a world.
    stage.position = static_cast<double>((stageId - 1) % plan_.stagesPerWorld) / (plan_.stagesPerWorld - 1);
    stage.colors = Lerp(world.colors, stage.position);
    stage.capacity = world.capacity;
    stage.empty = world.empty;
    stage.targetScore = Lerp(world.score, stage.position);
    stage.extraBottles = world.extraBottles;
    stage.theme = world.theme;

    // An introduction does not look at `planned`, so it wins over another mechanic's practice
    // whichever comes first in the list. Among overlapping practice ranges the first listed wins.
    bool planned = false;
    for (const Introduction& intro : plan_.introductions) {
        if (intro.stage == stageId) {
            // The first sight of a mechanic: alone and easy, even late in the game. At least three colours,
            // since two-colour deals are few and the first stages have used them up.
            stage.mechanics = {intro.mechanic};
            stage.introduces = true;
            stage.colors = std::max(3, std::min(world.colors.low, plan_.introductionColors));
            stage.targetScore = std::min(world.score.low, plan_.introductionScore);
            planned = true;
        } else if (!planned && stageId > intro.stage && stageId <= intro.stage + intro.practice) {
            // Practice stages carry the mechanic alone but keep the world's colours and target:
            // introduced at 10 with a practice of 2, it comes back in 11 and 12.
            stage.mechanics = {intro.mechanic};
            planned = true;
        }
    }
    if (!planned) {
        std::vector<int> pool;
        for (const Introduction& intro : plan_.introductions) {
            if (intro.stage < stageId) {
                pool.push_back(static_cast<int>(intro.mechanic));
            }
        }
        // Sorted so that the order in which the plan lists its introductions cannot change what is
        // drawn.
        std::sort(pool.begin(), pool.end());
        DeterministicRandom random(
            DeterministicRandom::MixSeed(PlanSeedBits(plan_.seed), static_cast<std::uint64_t>(stageId), PlanStream));
        // The share is the chance that a stage gets any mechanics: at 0.3, about three stages in
        // ten do.
        if (!pool.empty() && random.NextDouble() < world.mechanicShare) {
            const int most = std::min(world.maxMechanics, static_cast<int>(pool.size()));
            const int count = random.Range(1, most);
            std::vector<int> picked = Pick(random, pool, count);
            // TryDeal hands out bottles in the order of this list, so it is put in enum order
            // instead of drawing order.
            std::sort(picked.begin(), picked.end());
            for (const int mechanic : picked) {
                stage.mechanics.push_back(static_cast<Mechanic>(mechanic));
            }
        }
    }
    // An override replaces only the fields it gives and leaves the mechanics alone. If several
    // entries name the stage, a later one wins field by field.
    for (const StageOverride& entry : plan_.overrides) {
        if (entry.stage == stageId) {
            stage.colors = entry.colors.value_or(stage.colors);
            stage.capacity = entry.capacity.value_or(stage.capacity);
            stage.empty = entry.empty.value_or(stage.empty);
            stage.targetScore = entry.score.value_or(stage.targetScore);
        }
    }
    // Comes after the overrides so that it follows the final target: a target of 20 allows 2.4
    // either way, while a target of 5 would allow 0.6 and gets the floor of 1.
    stage.tolerance = std::max(1.0, 0.12 * stage.targetScore);
    return stage;
}

GeneratedStage StageGenerator::Generate(int stageId, const std::unordered_set<std::string>& excludedHashes)
{
    const StagePlan stagePlan = PlanFor(stageId);
    GeneratedStage result;
    std::optional<StageDefinition> best;
    double bestDistance = 0;
    // With 10 attempts the bound is 80. Deals 0 to 9 look for one on target; if any was kept, the
    // loop stops at deal 10 with the nearest. If none was, dealing goes on until the first kept
    // deal, on target or not.
    const int bound = plan_.attempts * DealBoundFactor;
    for (int deal = 0; deal < bound; ++deal) {
        if (deal >= plan_.attempts && best) {
            break;
        }
        ++result.deals;
        // Fresh for each deal, because TryDeal may have filled the record before its last check
        // refuses it.
        StageDefinition stage;
        double score = 0;
        if (!TryDeal(stagePlan, deal, excludedHashes, stage, score)) {
            continue;
        }
        const double distance = std::fabs(score - stagePlan.targetScore);
        if (distance <= stagePlan.tolerance) {
            result.stage = std::move(stage);
            result.onTarget = true;
            return result;
        }
        // Ties keep the earlier deal, so the choice does not depend on anything but the deals themselves.
        if (!best || distance < bestDistance) {
            best = std::move(stage);
            bestDistance = distance;
        }
    }
    if (!best) {
        throw InvalidOperationError(
            Text::Format("Stage {0}: no deal out of {1} could be kept; the plan asks for more than a deal can give.",
                         stageId, bound));
    }
    // onTarget stays false here, which is how a caller tells the nearest deal from one within the
    // tolerance.
    result.stage = std::move(*best);
    return result;
}

bool StageGenerator::TryDeal(const StagePlan& stagePlan, int deal,
                             const std::unordered_set<std::string>& excludedHashes, StageDefinition& stage,
                             double& score)
{
    // The order of draws from this generator is part of what a seed means. Adding, removing or
    // moving a draw shifts all later ones in the deal, and so changes the stages made from an
    // unchanged plan and seed.
    const std::uint64_t seed = DealSeed(plan_.seed, stagePlan.id, deal);
    DeterministicRandom random(seed);
    const int capacity = random.Range(stagePlan.capacity.low, stagePlan.capacity.high);
    const int empty = random.Range(stagePlan.empty.low, stagePlan.empty.high);
    const int colors = stagePlan.colors;
    const int containers = colors + empty;
    // Fails this deal only: the number of empty bottles is drawn each time, so another deal may
    // fit.
    if (containers > PuzzleLayout::MaxContainers) {
        return false;
    }

    // Each colour gets exactly enough units to fill one bottle. Three colours at capacity 4 make
    // 12 units, shuffled and cut into bottles 0 to 2, with bottle 2 taking units 8 to 11; the
    // bottles after them stay empty.
    std::vector<int> units;
    units.reserve(static_cast<std::size_t>(colors * capacity));
    for (int color = 0; color < colors; ++color) {
        units.insert(units.end(), static_cast<std::size_t>(capacity), color);
    }
    random.Shuffle(units);
    std::vector<std::vector<int>> contents(static_cast<std::size_t>(containers));
    for (int c = 0; c < colors; ++c) {
        const auto first = units.begin() + static_cast<std::ptrdiff_t>(c * capacity);
        contents[static_cast<std::size_t>(c)].assign(first, first + capacity);
        // A bottle dealt already sorted is a free move and looks like a mistake.
        const auto& bottle = contents[static_cast<std::size_t>(c)];
        if (std::all_of(bottle.begin(), bottle.end(), [&](int unit) { return unit == bottle.front(); })) {
            return false;
        }
    }
    const PuzzleLayout layout(capacity, contents);

    // Bottle numbers by kind: with 5 colours and 2 empty bottles, `filled` is 0..4, `empties` is
    // 5..6 and `all` is 0..6.
    std::vector<int> filled(static_cast<std::size_t>(colors));
    std::iota(filled.begin(), filled.end(), 0);
    std::vector<int> empties(static_cast<std::size_t>(empty));
    std::iota(empties.begin(), empties.end(), colors);
    std::vector<int> all(static_cast<std::size_t>(containers));
    std::iota(all.begin(), all.end(), 0);
    // Bottles that already carry a pour mechanic; one bottle gets at most one, so each stays readable.
    std::vector<bool> taken(static_cast<std::size_t>(containers), false);
    // Draws one untaken bottle from the pool and marks it taken, or returns -1 without drawing
    // when none is left. Most mechanics below then give up the whole deal, so that a stage does
    // not lose a mechanic its plan asked for.
    const auto takeFrom = [&](const std::vector<int>& pool) -> int {
        std::vector<int> free;
        for (const int c : pool) {
            if (!taken[static_cast<std::size_t>(c)]) {
                free.push_back(c);
            }
        }
        if (free.empty()) {
            return -1;
        }
        const int c = free[static_cast<std::size_t>(random.Next(static_cast<int>(free.size())))];
        taken[static_cast<std::size_t>(c)] = true;
        return c;
    };

    const MechanicSettings& settings = plan_.mechanics;
    StageRules::ContainerValues hidden;
    StageRules::ContainerValues frozen;
    StageRules::ContainerValues locked;
    StageRules::ContainerValues capped;
    StageRules::ContainerValues stones;
    StageRules::ContainerValues bombs;
    std::vector<int> necks;
    bool tight = false;
    bool moveLimit = false;
    for (const Mechanic mechanic : stagePlan.mechanics) {
        switch (mechanic) {
        case Mechanic::Hidden: {
            // Uses Pick and not takeFrom, so a bottle with hidden units may carry a pour mechanic
            // as well.
            const int count = std::min(colors, random.Range(settings.hiddenBottles.low, settings.hiddenBottles.high));
            for (const int c : Pick(random, filled, count)) {
                // At most capacity - 1 units are hidden, so a full bottle still shows one: at
                // capacity 4, a draw of 5 becomes 3.
                hidden.emplace_back(c, std::min(capacity - 1,
                                                random.Range(settings.hiddenUnits.low, settings.hiddenUnits.high)));
            }
            break;
        }
        case Mechanic::Frozen: {
            const int c = takeFrom(all);
            if (c < 0) {
                return false;
            }
            frozen.emplace_back(c, random.Range(settings.frozenMoves.low, settings.frozenMoves.high));
            break;
        }
        case Mechanic::Locked: {
            const int c = takeFrom(filled);
            if (c < 0) {
                return false;
            }
            // The key colour must be completable without the units shut in the locked bottle.
            std::vector<int> keys;
            for (int color = 0; color < colors; ++color) {
                const auto& bottle = contents[static_cast<std::size_t>(c)];
                if (std::find(bottle.begin(), bottle.end(), color) == bottle.end()) {
                    keys.push_back(color);
                }
            }
            if (keys.empty()) {
                return false;
            }
            locked.emplace_back(c, keys[static_cast<std::size_t>(random.Next(static_cast<int>(keys.size())))]);
            break;
        }
        case Mechanic::Capped: {
            // With two or more empty bottles the cap goes on one of them; with fewer, any untaken
            // bottle may get it, filled or empty.
            const int c = takeFrom(empty >= 2 ? empties : all);
            if (c < 0) {
                return false;
            }
            capped.emplace_back(c, random.Next(colors));
            break;
        }
        case Mechanic::Necks: {
            // One or two necks are asked for, and running out of free bottles just means fewer of
            // them, not a failed deal.
            const int count = random.Range(1, std::min(2, colors));
            for (int i = 0; i < count; ++i) {
                const int c = takeFrom(filled);
                if (c >= 0) {
                    necks.push_back(c);
                }
            }
            std::sort(necks.begin(), necks.end());
            break;
        }
        case Mechanic::Stones: {
            const int c = takeFrom(empties);
            if (c < 0) {
                return false;
            }
            // Keeping to capacity - 1 leaves at least one slot for pouring.
            stones.emplace_back(c, std::min(capacity - 1, random.Range(settings.stones.low, settings.stones.high)));
            break;
        }
        case Mechanic::Bombs: {
            const int c = takeFrom(filled);
            if (c < 0) {
                return false;
            }
            bombs.emplace_back(c, random.Range(settings.bombMoves.low, settings.bombMoves.high));
            break;
        }
        case Mechanic::MoveLimit: moveLimit = true; break;
        case Mechanic::Tight: tight = true; break;
        }
    }
    // Drawn after the loop and only when there is a limit, so a stage without one makes no such
    // draw.
    const int moveLimitSlack = moveLimit ? random.Range(settings.moveLimitSlack.low, settings.moveLimitSlack.high) : 0;
    std::sort(hidden.begin(), hidden.end());
    // The search runs without a move limit, because the limit is worked out from the length of the
    // solution it finds.
    const auto searchRules =
        StageRules::Create(containers, frozen, locked, hidden, 0, capped, necks, stones, bombs, tight);

    // Checked before the analysis so that a repeat costs no search. The hash covers the layout
    // alone: the same layout under other mechanics still counts as a repeat.
    const std::string hash = CanonicalHash::Of(layout);
    if (excludedHashes.contains(hash)) {
        return false;
    }

    Solver::AnalysisOptions options;
    options.MaxEnumeratedStates = plan_.maxEnumeratedStates;
    options.MaxSolverExpansions = plan_.maxSolverExpansions;
    options.FallbackProbeExpansions = plan_.fallbackProbeExpansions;
    options.Playouts = plan_.playouts;
    // No deal number goes in here, so the simulated players have the same seed in all deals of a
    // stage.
    options.PlayoutSeed =
        DeterministicRandom::MixSeed(PlanSeedBits(plan_.seed), static_cast<std::uint64_t>(stagePlan.id), PlayerStream);
    const Solver::PuzzleAnalysis analysis = analyzer_.Analyze(layout, searchRules.get(), options);
    if (!analysis.IsSolvable() || analysis.MinimumMoves() == 0) {
        return false;
    }

    // A shortest solution of 14 moves with a slack of 3 gives a limit of 17. The rules are then
    // parsed from the very modifiers the record stores, so the solution is verified under the
    // stage as stored, limit included.
    Puzzle::StageModifiers modifiers = searchRules->ToModifiers();
    modifiers.moveLimit = moveLimit ? analysis.MinimumMoves() + moveLimitSlack : 0;
    const auto rules = StageRules::Parse(modifiers, containers);
    if (!Puzzle::SolutionVerifier::Verify(layout, analysis.Solution(), rules.get()).IsValidSolution()) {
        return false;
    }

    Puzzle::StageMetrics metrics;
    metrics.reachableStates = analysis.ReachableStates();
    metrics.stateSpaceComplete = analysis.StateSpaceComplete();
    metrics.deadStateRatio = analysis.DeadStateRatio();
    metrics.deadEndRisk = analysis.DeadEndRisk();
    metrics.averageBranching = analysis.AverageBranching();
    metrics.averageOptimalChoices = analysis.AverageOptimalChoices();
    metrics.forcedSteps = analysis.ForcedSteps();
    metrics.temporaryMoves = analysis.TemporaryMoves();
    metrics.greedySolveRate = analysis.GreedySolveRate();
    metrics.randomSolveRate = analysis.RandomSolveRate();
    metrics.initialRuns = layout.CountRuns();
    metrics.freeSlots = layout.FreeSlots();
    metrics.emptyContainers = layout.EmptyContainerCount();

    // Uses the flags of the final rules, since the search rules know of no limit. For example, 20
    // moves, a dead-end risk of 0.2 and a measured greedy rate of 0.5 give 20 * (1 + 0.3 + 0.25) =
    // 31; a move limit with slack 3 adds 4 more.
    score = DifficultyScale::Score(analysis.MinimumMoves(), metrics, rules->Flags(), moveLimitSlack);

    stage = StageDefinition();
    stage.id = stagePlan.id;
    stage.tier = DifficultyScale::TierOf(score, plan_.tierThresholds);
    stage.world = stagePlan.world;
    stage.capacity = capacity;
    stage.colorCount = layout.ColorCount();
    stage.containerCount = containers;
    stage.layout = Puzzle::LayoutCodec::Format(layout);
    stage.minimumMoves = analysis.MinimumMoves();
    stage.minimumMovesProven = analysis.IsOptimal();
    stage.solution = Puzzle::SolutionCodec::Format(analysis.Solution());
    stage.difficultyScore = static_cast<float>(score);
    stage.theme = stagePlan.theme;
    // A tight stage offers no extra bottle, whatever its world allows.
    stage.maxExtraBottles = tight ? 0 : stagePlan.extraBottles;
    stage.specialRules = rules->Flags();
    stage.modifiers = modifiers;
    stage.canonicalHash = hash;
    stage.generatorProfile = ProfileText(stagePlan, capacity, empty);
    stage.generatorSeed = static_cast<std::int32_t>(static_cast<std::uint32_t>(seed));
    stage.metrics = metrics;
    // Needs the complete record, so it comes last. When it refuses, `stage` and `score` are
    // already written; they count only when the result is true.
    return Puzzle::StageStructureValidator::Validate(stage).empty();
}

}  // namespace Brimwell::Content
