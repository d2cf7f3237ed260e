#include "game/hints/HintService.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <span>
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
// Search memory of one hint search: a phone keeps a game of this size in memory without trouble.
constexpr long long HintSearchBytes = 64LL << 20;
constexpr int Unlimited = std::numeric_limits<int>::max();

HintResult NoAdvice(HintKind kind, const std::string& key) {
    return HintResult(kind, Puzzle::Move(0, 0), 0, false, false, key);
}

const Puzzle::StageRules& RulesOrNone(const Puzzle::StageRules* rules) {
    return rules != nullptr ? *rules : *Puzzle::StageRules::None();
}

// Whether the player can make `move` now with two taps: a pour is left, the first tap selects the
// source (not empty, not complete, not frozen or locked) and the play's own check passes.
bool CanTap(const Puzzle::Board& board, const Puzzle::StageRules& rules, const Puzzle::RuleState& state,
            int movesLeft, const Puzzle::Move& move) {
    const int count = board.ContainerCount();
    if (movesLeft <= 0 || state.HasExploded(&rules)) return false;
    if (move.From < 0 || move.From >= count || move.To < 0 || move.To >= count) return false;
    if (board.IsEmpty(move.From) || board.IsComplete(move.From)) return false;
    if (state.Blocked(rules, move.From) != Puzzle::PourFailure::None) return false;
    return Puzzle::PourRules::Evaluate(board, move.From, move.To, &rules, &state).IsValid();
}

// Whether tapping `moves` from the position wins within `movesLeft` pours.
bool WinsByTaps(Puzzle::Board board, const Puzzle::StageRules& rules, Puzzle::RuleState state, int movesLeft,
                std::span<const Puzzle::Move> moves) {
    if (moves.empty() || static_cast<long long>(moves.size()) > movesLeft) return false;
    for (const Puzzle::Move& move : moves) {
        if (!CanTap(board, rules, state, movesLeft, move)) return false;
        Puzzle::PourRecord record;
        if (!board.TryPour(move.From, move.To, &rules, &state, record)) return false;
        state.AfterMove(&rules, board, record);
        --movesLeft;
        if (board.IsSolved()) return true;
    }
    return false;
}

int MovesAfterUndo(int movesLeft, int undone) {
    return movesLeft == Unlimited ? Unlimited : static_cast<int>(std::min<long long>(Unlimited - 1, 1LL * movesLeft + undone));
}

// The play's rule state after `steps` undos. Locks opened and bombs defused by the pours taken back stay
// so, as they do for a real undo.
Puzzle::RuleState StateAfterUndo(const HintRequest& request, int steps) {
    const Puzzle::RuleState from = request.State ? request.State->Clone() : Puzzle::RuleState();
    return Puzzle::RuleState(std::max(0, from.MovesMade() - steps), from.UnlockedMask(), from.DefusedMask(),
                             std::max(0, from.BonusMoves()));
}

}  // namespace

HintService::HintService(const HintConfig* config) : config_(config != nullptr ? *config : HintConfig()) {}

HintRequest HintService::CreateRequest(const PuzzleSession* session) const {
    if (session == nullptr) throw ArgumentNullError("session");
    HintRequest request(session->Board().ToLayout());
    request.History = session->History();
    request.OnStoredSolution = session->IsOnStoredSolution();
    request.StoredNext = session->NextStoredSolutionMove();
    request.StoredSolution = session->StoredSolution();
    request.CanAddExtraBottle = session->CanAddExtraBottle();
    request.Rules = session->RulesPtr();
    request.State = session->RuleStateSnapshot();
    request.MoveCount = session->MoveCount();
    request.MovesLeft = session->MovesLeft();
    request.StageId = session->Stage().id;
    {
        const std::lock_guard<std::mutex> lock(cacheLock_);
        request.CacheEpoch = cacheEpoch_;
    }
    return request;
}

HintResult HintService::ComputeNow(const PuzzleSession* session) { return Compute(CreateRequest(session)); }

Solver::SolveResult HintService::Search(Solver::PuzzleSolver& solver, const Puzzle::PuzzleLayout& layout,
                                        const Puzzle::StageRules* rules, const Puzzle::RuleState* state,
                                        int expansions, int milliseconds, int movesLeft, CancellationToken stop) {
    Solver::SolverOptions options{HintWeight, expansions, Solver::SolverOptions{}.MaxStoredStates, milliseconds};
    options.MaxDepth = movesLeft == Unlimited ? 0 : movesLeft;
    options.MaxSearchBytes = HintSearchBytes;
    Solver::SolveResult result = solver.Solve(layout, rules, state, options, stop);
    long long peak = peakSearchBytes_.load(std::memory_order_relaxed);
    while (result.SearchBytes() > peak &&
           !peakSearchBytes_.compare_exchange_weak(peak, result.SearchBytes(), std::memory_order_relaxed)) {
    }
    return result;
}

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
    const Puzzle::RuleState fresh;
    const Puzzle::StageRules& playRules = RulesOrNone(rules);
    const Puzzle::RuleState& playState = state != nullptr ? *state : fresh;
    const int movesLeft = std::max(0, request.MovesLeft);
    // Out of moves, or a bomb went off: no pour is possible, only taking some back helps.
    const bool outOfMoves = movesLeft == 0 || playState.HasExploded(&playRules);

    bool lost = outOfMoves;
    if (!outOfMoves) {
        // The stored solution comes from stage data the running game never verified, and the play may
        // have spent moves or granted some since: it is offered only when the player can tap the rest of
        // it to a win within the moves left. Otherwise the position is treated as off the stored solution.
        if (request.OnStoredSolution) {
            const std::size_t done = request.History.size();
            const bool known = done < request.StoredSolution.size() &&
                               request.StoredSolution[done] == request.StoredNext;
            const bool fits =
                known ? WinsByTaps(board, playRules, playState.Clone(), movesLeft,
                                   std::span<const Puzzle::Move>(request.StoredSolution).subspan(done))
                      : movesLeft == Unlimited && CanTap(board, playRules, playState, movesLeft, request.StoredNext);
            if (fits) return HintResult::ForMove(request.StoredNext, true, key);
        }

        const std::string planKey = PlanKey(request.Current, rules, state);
        {
            const std::lock_guard<std::mutex> lock(cacheLock_);
            const auto hit = std::find(planLayouts_.begin(), planLayouts_.end(), planKey);
            const auto index = static_cast<std::size_t>(hit - planLayouts_.begin());
            if (hit != planLayouts_.end() && index < planMoves_.size() &&
                static_cast<long long>(planMoves_.size() - index) <= movesLeft &&
                CanTap(board, playRules, playState, movesLeft, planMoves_[index])) {
                return HintResult::ForMove(planMoves_[index], false, key);
            }
        }

        Solver::PuzzleSolver solver;
        searchCount_.fetch_add(1, std::memory_order_relaxed);
        const Solver::SolveResult found = Search(solver, request.Current, rules, state, config_.solverExpansions,
                                                 config_.solverMilliseconds, movesLeft, stop);
        if (found.Status() == Solver::SolveStatus::Solved && !found.Moves().empty() &&
            static_cast<long long>(found.Moves().size()) <= movesLeft &&
            CanTap(board, playRules, playState, movesLeft, found.Moves().front())) {
            CachePlan(request, found.Moves(), epoch);
            return HintResult::ForMove(found.Moves().front(), false, key);
        }
        // A search bounded by the moves left that runs out of plans proves the position lost under the
        // limit, as one without a limit proves it hopeless: both lead to the probes. One stopped by its
        // budget knows nothing of this position and leaves no time for probes; taking every pour back
        // still leads to a win when the stored solution wins from the start.
        if (found.Status() == Solver::SolveStatus::LimitReached) {
            const int restart = RestartDepth(request);
            if (restart >= 1) return HintResult(HintKind::UndoRecommended, Puzzle::Move(0, 0), restart, false, false, key);
        }
        lost = found.Status() == Solver::SolveStatus::Unsolvable;
    }
    if (!lost) return NoAdvice(HintKind::NotFound, key);

    Solver::PuzzleSolver solver;
    bool extraBottleHelps = false;
    if (request.CanAddExtraBottle && !outOfMoves) {
        extraBottleHelps = Search(solver, request.Current.WithAddedEmptyContainers(1), rules, state,
                                  config_.probeExpansions, 0, movesLeft, stop)
                               .IsSolved();
    }
    const int undoSteps = FindUndoDepth(request, solver, stop);
    if (undoSteps >= 1) {
        return HintResult(HintKind::UndoRecommended, Puzzle::Move(0, 0), undoSteps, extraBottleHelps, false, key);
    }
    if (extraBottleHelps) return HintResult(HintKind::ExtraBottleRecommended, Puzzle::Move(0, 0), 0, true, false, key);
    // Deeper than the probes reach, the start is the one position known to be winnable.
    const int restart = RestartDepth(request);
    if (restart >= 1) return HintResult(HintKind::UndoRecommended, Puzzle::Move(0, 0), restart, false, false, key);
    return NoAdvice(HintKind::NotFound, key);
}

int HintService::RestartDepth(const HintRequest& request) {
    const int count = static_cast<int>(request.History.size());
    if (count == 0) return 0;
    Puzzle::Board board(request.Current);
    for (int i = count - 1; i >= 0; --i) board.Revert(request.History[static_cast<std::size_t>(i)]);
    return WinsByTaps(board, RulesOrNone(request.Rules.get()), StateAfterUndo(request, count),
                      MovesAfterUndo(std::max(0, request.MovesLeft), count), request.StoredSolution)
               ? count
               : 0;
}

int HintService::FindUndoDepth(const HintRequest& request, Solver::PuzzleSolver& solver, CancellationToken stop) {
    const int count = static_cast<int>(request.History.size());
    if (count == 0) return 0;
    const int movesLeft = std::max(0, request.MovesLeft);
    const int deepest = std::min(std::max(0, config_.maxUndoProbe), count);

    // The positions with 1 .. deepest pours taken back.
    std::vector<Puzzle::PuzzleLayout> undone;
    undone.reserve(static_cast<std::size_t>(deepest));
    Puzzle::Board board(request.Current);
    for (int i = 1; i <= deepest; ++i) {
        board.Revert(request.History[static_cast<std::size_t>(count - i)]);
        undone.push_back(board.ToLayout());
    }
    // The start wins by its stored solution: no search needed, and none that runs out of budget can
    // miss it.
    const bool startWins = deepest == count && RestartDepth(request) == count;
    const auto wins = [&](int steps) {
        if (steps == count && startWins) return true;
        if (stop.IsCancellationRequested()) return false;
        const Puzzle::RuleState state = StateAfterUndo(request, steps);
        return Search(solver, undone[static_cast<std::size_t>(steps - 1)], request.Rules.get(), &state,
                      config_.probeExpansions, 0, MovesAfterUndo(movesLeft, steps), stop)
            .IsSolved();
    };

    // Winnable after k pours taken back implies winnable after k + 1: the pour taken back last was made
    // by taps and can be tapped again, and that leads to the same position with the same moves left
    // (taking a pour back gives its move back), the same thaws, no bomb nearer its end (both follow the
    // moves made; bonus moves only ever add) and no lock closed or bomb armed that was not so then
    // (undos keep both open and defused). So the fewest pours to take back
    // are found by bisection between the lost position (0) and the deepest depth a probe may search:
    // when that one is lost, so is every shallower one, and a handful of searches replace one per
    // depth. A probe stopped by its budget counts as lost: the depth answered is then not the fewest,
    // but always one the player can win from.
    if (deepest == 0 || !wins(deepest)) return 0;
    int good = deepest;
    int lost = 0;
    while (good - lost > 1) {
        const int middle = lost + (good - lost) / 2;
        (wins(middle) ? good : lost) = middle;
    }
    return good;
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
