#pragma once
// Tells the player what to do next in the stage being played. A move hint is a pour the player can tap
// now (the first tap selects its source, the play's own check passes) on a plan that wins within the
// moves left. The answer, in order of preference: the position is already solved; the next move of the
// stage's stored solution while the play follows it and the player can tap the rest of it to a win; the
// next move of the last plan the solver found, while the position lies on it and the rest fits the moves
// left; the first move of a new solver plan, searched within the moves left; and, when the position is
// lost (the search finds no plan within the moves left, the moves are spent or a bomb went off), the
// fewest undos that make it winnable again, or whether one extra empty bottle would, or else undoing
// every pour, back to the start the stored solution wins from. "No advice" is left for positions that
// nothing is known to save: the start's stored solution is missing or does not win.
//
// Threads: CreateRequest reads the live session and runs on the main thread. Compute reads only the
// request and may run on any thread, also on two at once (the hint worker and a paid hint computed on
// the main thread). The one-plan cache is read and replaced under the service's lock, which is never held
// during a search; a plan stored by one computation may be replaced by another at any time.
//
// Ownership: the game services container builds one service and shares it with the hint runner, whose
// worker may still be computing when the container goes away.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "core/CancellationToken.h"
#include "game/config/HintConfig.h"
#include "game/hints/HintRequest.h"
#include "game/hints/HintResult.h"
#include "puzzle/Move.h"

namespace Brimwell::Puzzle {
class PuzzleLayout;
class RuleState;
class StageRules;
}  // namespace Brimwell::Puzzle

namespace Brimwell::Solver {
class PuzzleSolver;
class SolveResult;
}

namespace Brimwell::Gameplay {

class PuzzleSession;

class HintService {
public:
    // A null config means the defaults; the service keeps its own copy.
    explicit HintService(const HintConfig* config = nullptr);
    explicit HintService(const HintConfig& config) : HintService(&config) {}
    virtual ~HintService() = default;

    HintService(const HintService&) = delete;
    HintService& operator=(const HintService&) = delete;

    const HintConfig& Config() const noexcept { return config_; }

    // Copies what the computation needs of `session` (never null: ArgumentNullError("session")). Main
    // thread only.
    HintRequest CreateRequest(const PuzzleSession* session) const;
    HintRequest CreateRequest(const PuzzleSession& session) const { return CreateRequest(&session); }

    // The whole decision, from the request alone; safe on any thread. `stop` is for shutting down only:
    // a search it stops answers NotFound. Errors of the search or of replaying a plan pass out unchanged.
    // Virtual so that another computation can stand behind the hint runner (the tests use that).
    virtual HintResult Compute(const HintRequest& request, CancellationToken stop = {});

    // Compute(CreateRequest(session)) on the calling thread (the main thread).
    HintResult ComputeNow(const PuzzleSession* session);
    HintResult ComputeNow(const PuzzleSession& session) { return ComputeNow(&session); }

    // Forgets the cached plan; a search already running when this is called will not store its plan.
    // Called whenever a stage starts.
    void ClearCache();

    // Main searches run so far (cache hits, stored-solution answers and probes are not counted).
    std::uint64_t SearchCount() const noexcept { return searchCount_.load(std::memory_order_relaxed); }

    // The most bytes one search of this service (main search or probe) has held since the service was
    // made or the figure was last reset. Every hint search is bounded by 64 MB.
    long long PeakSearchBytes() const noexcept { return peakSearchBytes_.load(std::memory_order_relaxed); }
    void ResetPeakSearchBytes() noexcept { peakSearchBytes_.store(0, std::memory_order_relaxed); }

    // The key under which the cache files a position: the layout text, followed, when the stage has a
    // special container and a rule state is given, by the parts of the rule state that still change what
    // a pour may do ("|moves|unlocked|defused|bonus", the move count clamped so that plays differing only
    // in moves that no longer matter share keys).
    static std::string PlanKey(const Puzzle::PuzzleLayout& layout, const Puzzle::StageRules* rules,
                               const Puzzle::RuleState* state);

private:
    // The fewest pours to take back (newest first, at most maxUndoProbe, at most the history) that make
    // the lost position winnable within the moves left; 0 when none of them does. Taking back every
    // pour answers from the stored solution when the player can tap it to a win from the start.
    int FindUndoDepth(const HintRequest& request, Solver::PuzzleSolver& solver, CancellationToken stop);
    // Every pour of the history when the player can tap the stored solution to a win from the start
    // reached by taking them all back; 0 otherwise (also for an empty history).
    static int RestartDepth(const HintRequest& request);
    // One hint search, bounded in memory and, under a move limit, in depth; records its bytes.
    Solver::SolveResult Search(Solver::PuzzleSolver& solver, const Puzzle::PuzzleLayout& layout,
                               const Puzzle::StageRules* rules, const Puzzle::RuleState* state, int expansions,
                               int milliseconds, int movesLeft, CancellationToken stop);
    // Replays `moves` from the request's position to key each position before a move, then replaces the
    // cache with that plan unless the cache was cleared since `epoch`.
    void CachePlan(const HintRequest& request, const std::vector<Puzzle::Move>& moves, std::uint64_t epoch);

    HintConfig config_;
    std::atomic<std::uint64_t> searchCount_{0};
    std::atomic<long long> peakSearchBytes_{0};

    mutable std::mutex cacheLock_;
    // Entry i: the key of the position before move i of the last plan, and that move. Equal lengths.
    std::vector<std::string> planLayouts_;
    std::vector<Puzzle::Move> planMoves_;
    // Bumped by ClearCache.
    std::uint64_t cacheEpoch_ = 0;
};

}  // namespace Brimwell::Gameplay
