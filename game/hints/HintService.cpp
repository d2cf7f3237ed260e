#include "game/hints/HintService.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "core/Errors.h"
#include "core/Text.h"
#include "game/session/PuzzleSession.h"
#include "puzzle/Board.h"
#include "puzzle/PourRules.h"
#include "puzzle/PuzzleLayout.h"
#include "puzzle/RuleState.h"
#include "puzzle/StageRules.h"
#include "solver/PuzzleSolver.h"
#include "solver/SolverOptions.h"

namespace Brimwell::Gameplay {

namespace {

constexpr int HintWeight = 3;
constexpr int HintStoredStates = 6000000;

HintResult NoAdvice(HintKind kind, const std::string& key) {
    return HintResult(kind, Puzzle::Move(0, 0), 0, false, false, key);
}

}  // namespace

HintService::HintService(const HintConfig* config) : config_(config != nullptr ? *config : HintConfig()) {}

HintRequest HintService::CreateRequest(const PuzzleSession* session) const {
    if (session == nullptr) throw ArgumentNullError("session");
    HintRequest request(session->Board().ToLayout());
    request.History = session->History();
    request.OnStoredSolution = session->IsOnStoredSolution();
    request.StoredNext = session->NextStoredSolutionMove();
    request.CanAddExtraBottle = session->CanAddExtraBottle();
    request.Rules = session->RulesPtr();
    request.State = session->RuleStateSnapshot();
    request.MoveCount = session->MoveCount();
    request.StageId = session->Stage().id;
    {
        const std::lock_guard<std::mutex> lock(cacheLock_);
        request.CacheEpoch = cacheEpoch_;
    }
    return request;
}

HintResult HintService::ComputeNow(const PuzzleSession* session) { return Compute(CreateRequest(session)); }

HintResult HintService::Compute(const HintRequest& request, CancellationToken stop) {
    const std::string key = request.Current.ToString();
    std::uint64_t epoch = 0;
    if (request.CacheEpoch) {
        epoch = *request.CacheEpoch;
    } else {
        const std::lock_guard<std::mutex> lock(cacheLock_);
        epoch = cacheEpoch_;
    }

    const Puzzle::Board board(request.Current);
    if (board.IsSolved()) return NoAdvice(HintKind::AlreadySolved, key);

    const Puzzle::StageRules* rules = request.Rules.get();
    const Puzzle::RuleState* state = request.State ? &*request.State : nullptr;

    // The stored solution comes from stage data the running game never verified: a move that is not legal
    // here is not offered (the player would pay for it and the board would point at nothing), and the
    // position is treated as off the stored solution.
    if (request.OnStoredSolution &&
        Puzzle::PourRules::Evaluate(board, request.StoredNext.From, request.StoredNext.To, rules, state).IsValid()) {
        return HintResult::ForMove(request.StoredNext, true, key);
    }

    const std::string planKey = PlanKey(request.Current, rules, state);
    {
        const std::lock_guard<std::mutex> lock(cacheLock_);
        const auto hit = std::find(planLayouts_.begin(), planLayouts_.end(), planKey);
        const auto index = static_cast<std::size_t>(hit - planLayouts_.begin());
        if (hit != planLayouts_.end() && index < planMoves_.size()) {
            return HintResult::ForMove(planMoves_[index], false, key);
        }
    }

    Solver::PuzzleSolver solver;
    searchCount_.fetch_add(1, std::memory_order_relaxed);
    const Solver::SolverOptions mainOptions{HintWeight, config_.solverExpansions, HintStoredStates,
                                            config_.solverMilliseconds};
    const Solver::SolveResult found = solver.Solve(request.Current, rules, state, mainOptions, stop);

    if (found.Status() == Solver::SolveStatus::Solved && !found.Moves().empty()) {
        CachePlan(request, found.Moves(), epoch);
        return HintResult::ForMove(found.Moves().front(), false, key);
    }

    // Only a proof of hopelessness leads to the probes; a search stopped by its limits knows nothing.
    if (found.Status() == Solver::SolveStatus::Unsolvable) {
        bool extraBottleHelps = false;
        if (request.CanAddExtraBottle) {
            const Solver::SolverOptions probeOptions{HintWeight, config_.probeExpansions, HintStoredStates, 0};
            extraBottleHelps =
                solver.Solve(request.Current.WithAddedEmptyContainers(1), rules, state, probeOptions, stop).IsSolved();
        }
        const int undoSteps = FindUndoDepth(request, solver, stop);
        if (undoSteps >= 1) {
            return HintResult(HintKind::UndoRecommended, Puzzle::Move(0, 0), undoSteps, extraBottleHelps, false, key);
        }
        if (extraBottleHelps) return HintResult(HintKind::ExtraBottleRecommended, Puzzle::Move(0, 0), 0, true, false, key);
    }
    return NoAdvice(HintKind::NotFound, key);
}

int HintService::FindUndoDepth(const HintRequest& request, Solver::PuzzleSolver& solver, CancellationToken stop) const {
    Puzzle::Board board(request.Current);
    const Puzzle::RuleState from = request.State ? request.State->Clone() : Puzzle::RuleState();
    const Solver::SolverOptions probeOptions{HintWeight, config_.probeExpansions, HintStoredStates, 0};
    const int count = static_cast<int>(request.History.size());
    const int depth = std::min(config_.maxUndoProbe, count);
    for (int i = 1; i <= depth; ++i) {
        if (stop.IsCancellationRequested()) return 0;
        board.Revert(request.History[static_cast<std::size_t>(count - i)]);
        // Locks opened and bombs defused by the pours taken back stay so, as they do for a real undo.
        const Puzzle::RuleState undone(std::max(0, from.MovesMade() - i), from.UnlockedMask(), from.DefusedMask(),
                                       std::max(0, from.BonusMoves()));
        if (solver.Solve(board.ToLayout(), request.Rules.get(), &undone, probeOptions, stop).IsSolved()) return i;
    }
    return 0;
}

void HintService::CachePlan(const HintRequest& request, const std::vector<Puzzle::Move>& moves, std::uint64_t epoch) {
    Puzzle::Board replay(request.Current);
    Puzzle::RuleState state = request.State ? request.State->Clone() : Puzzle::RuleState();
    const Puzzle::StageRules* rules = request.Rules ? request.Rules.get() : Puzzle::StageRules::None().get();

    std::vector<std::string> keys;
    keys.reserve(moves.size());
    for (const Puzzle::Move& move : moves) {
        keys.push_back(PlanKey(replay.ToLayout(), request.Rules.get(), &state));
        Puzzle::PourRecord record;
        if (!replay.TryPour(move.From, move.To, rules, &state, record)) {
            throw InvalidOperationError(Text::Format("The plan's move {0} does not replay from the position it was found for.",
                                                     move.ToString()));
        }
        state.AfterMove(rules, replay, record);
    }

    const std::lock_guard<std::mutex> lock(cacheLock_);
    if (cacheEpoch_ != epoch) return;
    planLayouts_ = std::move(keys);
    planMoves_ = moves;
}

void HintService::ClearCache() {
    const std::lock_guard<std::mutex> lock(cacheLock_);
    planLayouts_.clear();
    planMoves_.clear();
    ++cacheEpoch_;
}

std::string HintService::PlanKey(const Puzzle::PuzzleLayout& layout, const Puzzle::StageRules* rules,
                                 const Puzzle::RuleState* state) {
    std::string key = layout.ToString();
    if (rules == nullptr || state == nullptr || !rules->HasPourRules()) return key;
    // Beyond the last thaw and the last possible bomb count, further moves change no pour.
    const long long relevant =
        std::max<long long>(rules->MaxFrozen(), static_cast<long long>(state->BonusMoves()) + rules->MaxBomb());
    const long long moves = std::min<long long>(state->MovesMade(), relevant);
    key += '|';
    key += Text::FromInt(moves);
    key += '|';
    key += Text::FromUInt(state->UnlockedMask());
    key += '|';
    key += Text::FromUInt(state->DefusedMask());
    key += '|';
    key += Text::FromInt(state->BonusMoves());
    return key;
}

}  // namespace Brimwell::Gameplay
