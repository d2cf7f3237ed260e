/*
 * Fills a PuzzleAnalysis by one of two routes. Analyze explores the state space first, and whether
 * that exploration completed picks the route. AnalyzeComplete then follows falling distances from
 * the start state, collects canonical keys for PathReconstructor and lets SimulatePlayers wander
 * the same graph. AnalyzeWithSolver instead replays the solver's moves on a real board and probes
 * the alternatives at each step with further solves. Both return false only on cancellation, which
 * Analyze turns into a bare Cancelled result. The member codes_ is scratch shared by the decoding
 * steps, so it must be sized first and its content lasts only until the next decode.
 */
#include "solver/PuzzleAnalyzer.h"

#include <algorithm>
#include <chrono>
#include <limits>

#include "core/Errors.h"
#include "core/Text.h"
#include "puzzle/Board.h"
#include "puzzle/DeterministicRandom.h"
#include "puzzle/PourRecord.h"
#include "puzzle/PuzzleLayout.h"
#include "puzzle/RuleState.h"
#include "puzzle/StageRules.h"
#include "solver/Packed.h"
#include "solver/PathReconstructor.h"
#include "solver/StateSpaceExplorer.h"

namespace Brimwell::Solver {

namespace {

constexpr int InitialCandidates = 64;
// A probe only asks whether a way out exists, so it gives up shortest paths in exchange for a
// search that leans harder on the estimate. A search that runs dry still proves Unsolvable at this
// weight.
constexpr int ProbeWeight = 3;
constexpr int FallbackStoredStates = 6000000;
// Below this draw a greedy player ignores the estimate and picks among all moves.
constexpr double GreedyWanderChance = 0.1;

using Clock = std::chrono::steady_clock;

// How natural a pour between canonical positions looks to a player: completing a bottle beats adding
// to a matching colour, which beats pouring into an empty one; moving the whole top run and emptying
// the source each add a little. Narrow necks and stones are not considered.
int MoveScore(std::span<const uint32_t> codes, int from, int to, int capacity) noexcept {
    const uint32_t source = codes[static_cast<size_t>(from)];
    const uint32_t destination = codes[static_cast<size_t>(to)];
    const int f = Packed::Fill(source);
    const int t = Packed::Fill(destination);
    const int r = Packed::TopRun(source, f);
    // The amount that moves is the top run cut to the free room: a run of 3 onto a bottle with 2
    // free layers moves 2. Colours are not compared here, so the pour has to be a legal one
    // already.
    const int a = std::min(r, capacity - t);
    int score = 0;
    // With capacity 4, a source holding just a run of 2, poured onto a one-colour bottle with 2
    // layers, gives a = 2 and 2 + 2 = 4, so it scores 12 + 2 + 1 = 15, the highest possible. The
    // same source into an empty bottle scores 0 + 2 + 1 = 3.
    if (t > 0) score = Packed::IsMonochrome(destination, t) && t + a == capacity ? 12 : 4;
    if (r <= capacity - t) score += 2;
    if (f == a) score += 1;
    return score;
}

}  // namespace

PuzzleAnalyzer::PuzzleAnalyzer() { candidates_.reserve(InitialCandidates); }

int PuzzleAnalyzer::PlayerStepLimit(int moves) noexcept {
    // Worked out in 64 bits so that a large move count cannot overflow before the clamp. The floor
    // of 30 rules up to 6 moves (5 moves give 25, raised to 30); 7 moves give 31.
    const long long limit = 3LL * moves + 10;
    return static_cast<int>(std::clamp<long long>(limit, 30, std::numeric_limits<int>::max()));
}

PuzzleAnalysis PuzzleAnalyzer::Analyze(const Puzzle::PuzzleLayout& layout, const AnalysisOptions& options,
                                       CancellationToken cancellation) {
    return Analyze(layout, nullptr, options, cancellation);
}

PuzzleAnalysis PuzzleAnalyzer::Analyze(const Puzzle::PuzzleLayout& layout, const Puzzle::StageRules* rules,
                                       const AnalysisOptions& options, CancellationToken cancellation) {
    const Clock::time_point started = Clock::now();
    PuzzleAnalysis analysis;
    // Starts from a fresh result instead of resetting the one in progress, so no half-gathered
    // figure can slip through.
    const auto cancelled = [] {
        PuzzleAnalysis result;
        result.status_ = SolveStatus::Cancelled;
        return result;
    };

    bool finished = false;
    bool complete = false;
    {  // the space goes before the fallback solver needs the memory
        const StateSpace space =
            StateSpaceExplorer::Explore(layout, rules, options.MaxEnumeratedStates, cancellation);
        // Read before the space is used, so a cancelled exploration neither yields figures nor
        // starts the fallback solver.
        if (cancellation.IsCancellationRequested()) return cancelled();
        // Space.Decode writes one code per container into this buffer, both on the shortest-path
        // walk and in Estimate, so it needs its full size before AnalyzeComplete runs.
        codes_.resize(static_cast<size_t>(layout.ContainerCount()));
        complete = space.IsComplete();
        if (complete) finished = AnalyzeComplete(layout, space, options, cancellation, analysis);
    }
    if (!complete) finished = AnalyzeWithSolver(layout, rules, options, cancellation, analysis);
    // Figures gathered up to a cancellation are partial; none of them is reported.
    if (!finished || cancellation.IsCancellationRequested()) return cancelled();

    analysis.elapsedMilliseconds_ = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    return analysis;
}

// Returns true for an unsolvable stage as well, since that is a finished answer; false means the
// simulation was cancelled.
bool PuzzleAnalyzer::AnalyzeComplete(const Puzzle::PuzzleLayout& layout, const StateSpace& space,
                                     const AnalysisOptions& options, CancellationToken cancellation,
                                     PuzzleAnalysis& analysis) {
    const int states = space.StateCount();
    analysis.stateSpaceComplete_ = true;
    analysis.reachableStates_ = states;
    analysis.deadStateRatio_ =
        states > 0 ? static_cast<float>(space.DeadStateCount()) / static_cast<float>(states) : 0.0f;
    // The share of dead states is already recorded by now, while the solution, the per-step
    // averages and the solve rates keep their initial empty or zero values.
    if (!space.IsSolvable()) {
        analysis.status_ = SolveStatus::Unsolvable;
        return true;
    }

    // The natural shortest path: at each step the most natural of the pours that keep to a shortest path.
    const std::span<const int> distance = space.Distance();
    const int capacity = space.Shape().Capacity();
    const size_t words = static_cast<size_t>(space.Shape().Words());
    // Holds the chain for the reconstructor: the start key first, then one key per step, so a
    // distance of 3 ends with 4 keys back to back.
    std::vector<uint64_t> keys(words);
    space.CopyKey(StateSpace::StartIndex, keys);
    double optimalSum = 0;
    double branchingSum = 0;
    double riskSum = 0;
    int state = StateSpace::StartIndex;
    // Distance counts the pours still needed, so a state at d > 0 has an edge to one at d - 1.
    // That is why best is set on every pass and the loop ends after exactly distance[0] steps.
    for (int d = distance[0]; d > 0; d = distance[static_cast<size_t>(state)]) {
        space.Decode(state, codes_);
        const int first = space.FirstEdge(state);
        const int end = space.EndEdge(state);
        int optimal = 0;
        int dead = 0;
        int best = -1;
        int bestScore = -1;
        for (int e = first; e < end; ++e) {
            const int targetDistance = distance[static_cast<size_t>(space.EdgeTarget(e))];
            // A negative distance marks a state from which no goal can be reached.
            if (targetDistance < 0) ++dead;
            if (targetDistance != d - 1) continue;
            ++optimal;
            const int score = MoveScore(codes_, space.EdgeFrom(e), space.EdgeTo(e), capacity);
            // The strict comparison keeps the earliest edge on a tie, so the same space gives the
            // same solution each time. Scores start at 0, so the first optimal edge beats the
            // initial -1.
            if (score > bestScore) {
                best = e;
                bestScore = score;
            }
        }
        const int edges = end - first;
        // The codes still show the position before the pour, which is what tells whether the
        // destination was empty.
        if (Packed::Fill(codes_[static_cast<size_t>(space.EdgeTo(best))]) == 0) ++analysis.temporaryMoves_;
        if (optimal == 1) ++analysis.forcedSteps_;
        optimalSum += optimal;
        branchingSum += edges;
        // Each step adds its own share, so steps weigh the same however many moves they offer: 1
        // dead of 4 and 1 dead of 2 average to 0.375, not 2 of 6.
        riskSum += edges > 0 ? static_cast<double>(dead) / edges : 0.0;
        state = space.EdgeTarget(best);
        // Growing the vector may move its storage, so the span over the last key is taken only
        // after the resize.
        keys.resize(keys.size() + words);
        space.CopyKey(state, std::span<uint64_t>(keys).subspan(keys.size() - words));
    }

    // The reconstructor needs the layout's own container order here, not the canonical order of
    // the start key, because the moves are reported in the layout's indices.
    std::vector<uint32_t> start(static_cast<size_t>(layout.ContainerCount()));
    for (int c = 0; c < layout.ContainerCount(); ++c) start[static_cast<size_t>(c)] = Packed::FromLayout(layout, c);
    PathReconstructor reconstructor(space.Shape());
    analysis.solution_ = reconstructor.Reconstruct(start, keys);
    analysis.status_ = SolveStatus::Solved;
    analysis.isOptimal_ = true;

    const int n = analysis.MinimumMoves();
    // A stage that starts solved has no steps to divide by, and its averages stay 0.
    if (n > 0) {
        analysis.deadEndRisk_ = static_cast<float>(riskSum / n);
        analysis.averageBranching_ = static_cast<float>(branchingSum / n);
        analysis.averageOptimalChoices_ = static_cast<float>(optimalSum / n);
    }
    const int stepLimit = PlayerStepLimit(n);
    // A cancelled greedy run short-circuits the random one and makes the whole analysis report
    // false.
    return SimulatePlayers(space, PlayerKind::Greedy, options, stepLimit, cancellation, analysis.greedySolveRate_) &&
           SimulatePlayers(space, PlayerKind::Random, options, stepLimit, cancellation, analysis.randomSolveRate_);
}

// Overwrites codes_ with the given state, so a caller cannot rely on a position decoded there
// earlier.
int PuzzleAnalyzer::Estimate(const StateSpace& space, int state) {
    space.Decode(state, codes_);
    return Packed::Heuristic(codes_, space.Shape().ContainerCount(), bottomCounts_);
}

bool PuzzleAnalyzer::SimulatePlayers(const StateSpace& space, PlayerKind kind, const AnalysisOptions& options,
                                     int stepLimit, CancellationToken cancellation, float& rate) {
    rate = 0;
    if (options.Playouts <= 0) return true;
    const std::span<const int> distance = space.Distance();
    int successes = 0;
    for (int player = 0; player < options.Playouts; ++player) {
        if (cancellation.IsCancellationRequested()) return false;
        // Each player gets a stream of its own from the seed, its number and its kind. Rates
        // therefore repeat for the same options, and greedy player 0 does not share the draws of
        // random player 0.
        Puzzle::DeterministicRandom random(Puzzle::DeterministicRandom::MixSeed(
            options.PlayoutSeed, static_cast<uint64_t>(player), static_cast<uint64_t>(kind)));
        if (stepLimit <= 0) continue;
        int state = StateSpace::StartIndex;
        int previous = -1;
        int steps = 0;
        while (true) {
            const int d = distance[static_cast<size_t>(state)];
            const int first = space.FirstEdge(state);
            const int end = space.EndEdge(state);
            if (d == 0) {
                ++successes;
                break;
            }
            // A dead state can never lead to a goal, so the player is counted as failed at once
            // instead of wandering on to the step limit.
            if (d < 0 || first == end) break;
            // The kind is tested first, so a random player makes no draw here. Swapping the
            // operands would shift its stream and change the rates a given seed produces.
            const bool followEstimate = kind == PlayerKind::Greedy && random.NextDouble() >= GreedyWanderChance;

            // Turning straight back is left out first, so the lowest-estimate pick below never comes up
            // empty when going back was the only way down.
            candidates_.clear();
            for (int e = first; e < end; ++e) {
                // With a single edge the way back stays in, as the player has no other move.
                if (end - first > 1 && space.EdgeTarget(e) == previous) continue;
                candidates_.push_back(e);
            }
            if (followEstimate) {
                int lowest = std::numeric_limits<int>::max();
                size_t kept = 0;
                // Filters the list in place while reading it, which works because the write
                // position never passes the read position. Estimates 5, 3, 4, 3 keep the first,
                // drop it when 3 appears, and end with the second and fourth.
                for (const int e : candidates_) {
                    const int estimate = Estimate(space, space.EdgeTarget(e));
                    if (estimate < lowest) {
                        lowest = estimate;
                        kept = 0;
                    }
                    if (estimate == lowest) candidates_[kept++] = e;
                }
                candidates_.resize(kept);
            }

            const int edge = candidates_[static_cast<size_t>(random.Next(static_cast<int>(candidates_.size())))];
            if (++steps >= stepLimit) break;
            previous = state;
            state = space.EdgeTarget(edge);
        }
    }
    rate = static_cast<float>(successes) / static_cast<float>(options.Playouts);
    return true;
}

bool PuzzleAnalyzer::AnalyzeWithSolver(const Puzzle::PuzzleLayout& layout, const Puzzle::StageRules* rules,
                                       const AnalysisOptions& options, CancellationToken cancellation,
                                       PuzzleAnalysis& analysis) {
    analysis.stateSpaceComplete_ = false;
    SolverOptions solve{1, options.MaxSolverExpansions, FallbackStoredStates, 0};
    SolveResult result = solver_.Solve(layout, rules, nullptr, solve, cancellation);
    analysis.solverExpansions_ = result.ExpandedStates();
    // The exact search ran out, so a weighted one trades the proof of a shortest solution for
    // reach; its result then reports not optimal. Expansions of both searches are summed, while
    // the stored states come from the last one alone.
    if (result.Status() == SolveStatus::LimitReached) {
        solve.HeuristicWeight = 2;
        result = solver_.Solve(layout, rules, nullptr, solve, cancellation);
        analysis.solverExpansions_ += result.ExpandedStates();
    }
    if (result.Status() == SolveStatus::Cancelled) return false;
    analysis.status_ = result.Status();
    analysis.reachableStates_ = result.StoredStates();
    // Unsolvable and LimitReached are finished answers too, but they leave no path to replay.
    if (result.Status() != SolveStatus::Solved) return true;
    analysis.isOptimal_ = result.IsOptimal();
    analysis.solution_ = result.Moves();

    // Replay the solution as the game would and probe every productive move on the way for a dead end.
    const Puzzle::StageRules* stageRules = rules != nullptr ? rules : Puzzle::StageRules::None().get();
    const SolverOptions probe{ProbeWeight, options.FallbackProbeExpansions, FallbackStoredStates, 0};
    Puzzle::Board board(layout);
    Puzzle::RuleState state;
    std::vector<Puzzle::Move> legal;
    double branchingSum = 0;
    double riskSum = 0;
    for (size_t step = 0; step < analysis.solution_.size(); ++step) {
        board.GetLegalMoves(legal, true, stageRules, &state);
        int dead = 0;
        for (const Puzzle::Move move : legal) {
            // Each alternative is played on a copy of the board and a clone of the rule state, so
            // the replay position is unchanged for the next one.
            Puzzle::Board copy = board;
            Puzzle::PourRecord record;
            if (!copy.TryPour(move.From, move.To, stageRules, &state, record)) continue;
            // Tested before the rules advance, as in the solver: a pour that solves the board wins
            // even if a bomb's count runs out with it.
            if (copy.IsSolved()) continue;
            Puzzle::RuleState after = state.Clone();
            after.AfterMove(stageRules, copy, record);
            if (after.HasExploded(stageRules)) {
                ++dead;
                continue;
            }
            // The probe continues from the advanced rule state, not a fresh one, so counts already
            // run down by the replay still apply.
            const SolveResult answer = solver_.Solve(copy.ToLayout(), stageRules, &after, probe, cancellation);
            // A short probe never looks at the token, so it is read here as well.
            if (answer.Status() == SolveStatus::Cancelled || cancellation.IsCancellationRequested()) return false;
            // A probe that runs out of expansions proves nothing, so only a proof of no way out counts.
            if (answer.Status() == SolveStatus::Unsolvable) ++dead;
        }
        if (cancellation.IsCancellationRequested()) return false;
        branchingSum += static_cast<double>(legal.size());
        riskSum += legal.empty() ? 0.0 : static_cast<double>(dead) / static_cast<double>(legal.size());

        const Puzzle::Move move = analysis.solution_[step];
        // Has to be asked before the pour, which fills the destination.
        if (board.IsEmpty(move.To)) ++analysis.temporaryMoves_;
        Puzzle::PourRecord record;
        if (!board.TryPour(move.From, move.To, stageRules, &state, record)) {
            throw InvalidOperationError(Text::Format("Solver path is inconsistent at step {0}.", step));
        }
        // Keeps the rule state in step with the board; the next round's legal moves and probes
        // start from both.
        state.AfterMove(stageRules, board, record);
    }

    const size_t n = analysis.solution_.size();
    if (n > 0) {
        analysis.deadEndRisk_ = static_cast<float>(riskSum / static_cast<double>(n));
        analysis.averageBranching_ = static_cast<float>(branchingSum / static_cast<double>(n));
    }
    // No distances exist on this route, so these three are fixed values rather than measurements,
    // and the count of forced steps stays 0.
    analysis.averageOptimalChoices_ = 1.0f;
    analysis.greedySolveRate_ = 0;
    analysis.randomSolveRate_ = 0;
    return true;
}

}  // namespace Brimwell::Solver
