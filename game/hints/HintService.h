#pragma once
// Tells the player what to do next in the stage being played. The answer, in order of preference: the
// position is already solved; the next move of the stage's stored solution while the play follows it
// (checked for legality first, so a bad stored solution falls through to a search); the next move of the
// last plan the solver found, while the position lies on it; the first move of a new solver plan; and,
// when the solver proves the position hopeless, how many undos make it solvable again or whether one
// extra empty bottle would.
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

    // The key under which the cache files a position: the layout text, followed, when the stage has a
    // special container and a rule state is given, by the parts of the rule state that still change what
    // a pour may do ("|moves|unlocked|defused|bonus", the move count clamped so that plays differing only
    // in moves that no longer matter share keys).
    static std::string PlanKey(const Puzzle::PuzzleLayout& layout, const Puzzle::StageRules* rules,
                               const Puzzle::RuleState* state);

private:
    // Pours to take back (newest first, at most maxUndoProbe, at most the history) until the position
    // becomes solvable; 0 when none does.
    int FindUndoDepth(const HintRequest& request, Solver::PuzzleSolver& solver, CancellationToken stop) const;
    // Replays `moves` from the request's position to key each position before a move, then replaces the
    // cache with that plan unless the cache was cleared since `epoch`.
    void CachePlan(const HintRequest& request, const std::vector<Puzzle::Move>& moves, std::uint64_t epoch);

    HintConfig config_;
    std::atomic<std::uint64_t> searchCount_{0};

    mutable std::mutex cacheLock_;
    // Entry i: the key of the position before move i of the last plan, and that move. Equal lengths.
    std::vector<std::string> planLayouts_;
    std::vector<Puzzle::Move> planMoves_;
    // Bumped by ClearCache.
    std::uint64_t cacheEpoch_ = 0;
};

}  // namespace Brimwell::Gameplay
