/*
 * Plays one stage: turns taps and direct moves into pours on a board and reports the changes
 * through events. Tap and TryMove test a pour with Check and pass it to ApplyMove, which pours,
 * updates history, rule state and hidden layers, and then settles solved and stuck. Undo,
 * AddExtraBottle, GrantExtraMoves and Restart change the same state and recompute stuck
 * afterwards. Handlers may call back into the session, so a field is written before the event that
 * reports it.
 */
#include "game/session/PuzzleSession.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/Errors.h"
#include "puzzle/PourRules.h"
#include "puzzle/PuzzleLayout.h"
#include "puzzle/SolutionCodec.h"

namespace Brimwell::Gameplay {

using Puzzle::Move;
using Puzzle::PourCheck;
using Puzzle::PourFailure;
using Puzzle::PourRecord;

namespace {

constexpr int NoSelection = -1;
constexpr int Unlimited = std::numeric_limits<int>::max();

// Runs inside the constructor's initialiser list, so a null stage throws before the later
// initialisers dereference it.
std::shared_ptr<const Puzzle::StageDefinition> RequireStage(std::shared_ptr<const Puzzle::StageDefinition> stage) {
    if (!stage) throw ArgumentNullError("stage");
    return stage;
}

std::vector<Move> ReadStoredSolution(const Puzzle::StageDefinition& stage) {
    if (stage.solution.empty()) return {};
    return Puzzle::SolutionCodec::Parse(stage.solution);
}

// Counters restored from a save file may sit anywhere in int's range; they saturate instead of wrapping.
int SaturatingAdd(int value, int amount) {
    // Summed in 64 bits first: 2147483647 + 1 is 2147483648 there and is clamped back to
    // 2147483647.
    const std::int64_t sum = static_cast<std::int64_t>(value) + amount;
    return static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), Unlimited));
}

}  // namespace

// Members are initialised in the order the class declares them, so stage_ has to be declared
// before storedSolution_, board_ and rules_. A null config means the defaults.
PuzzleSession::PuzzleSession(std::shared_ptr<const Puzzle::StageDefinition> stage, const SessionConfig* config)
    : stage_(RequireStage(std::move(stage))),
      config_(config != nullptr ? *config : SessionConfig{}),
      storedSolution_(ReadStoredSolution(*stage_)),
      board_(*stage_->GetLayout()),
      rules_(stage_->GetRules()) {
    const int count = board_.ContainerCount();
    hidden_.reserve(static_cast<std::size_t>(count));
    // With 4 units and a rule that hides 4, min(4, 3) hides 3; an empty container gives max(0,
    // -1), so 0.
    for (int c = 0; c < count; ++c) {
        // The top unit of a container is never hidden.
        hidden_.push_back(std::min(rules_->HiddenCount(c), std::max(0, board_.GetFill(c) - 1)));
    }
    freeUndosRemaining_ = std::max(0, config_.freeUndos);
    // Set before ComputeStuck, which reads it.
    solved_ = board_.IsSolved();
    stuck_ = ComputeStuck();
}

// Callers hold the result in a local, so a handler that drops the last outside reference cannot
// destroy the session in mid-call. Null, without an exception, when no shared_ptr owns the
// session.
std::shared_ptr<PuzzleSession> PuzzleSession::KeepAlive() { return weak_from_this().lock(); }

// ---- playing ----

TapResult PuzzleSession::Tap(int container) {
    const auto keepAlive = KeepAlive();
    if (paused_ || solved_ || container < 0 || container >= board_.ContainerCount()) return TapResult::Ignored;

    if (selected_ == NoSelection) {
        // Tested before empty and complete, so a blocked container is reported as invalid rather
        // than ignored. No second container is involved yet, so the event carries the same index
        // twice.
        const PourFailure blocked = ruleState_.Blocked(*rules_, container);
        if (blocked != PourFailure::None) {
            InvalidMove.Raise(container, container, blocked);
            return TapResult::InvalidPour;
        }
        if (board_.IsEmpty(container)) return TapResult::IgnoredEmpty;
        if (board_.IsComplete(container)) return TapResult::IgnoredComplete;
        selected_ = container;
        SelectionChanged.Raise(NoSelection, container);
        return TapResult::Selected;
    }

    const int source = selected_;
    if (container == source) {
        selected_ = NoSelection;
        SelectionChanged.Raise(source, NoSelection);
        return TapResult::Deselected;
    }

    const PourCheck check = Check(source, container);
    if (check.IsValid()) {
        selected_ = NoSelection;
        SelectionChanged.Raise(source, NoSelection);
        // False here means a SelectionChanged handler altered the board after Check; this path
        // raises no InvalidMove.
        return ApplyMove(source, container) ? TapResult::Poured : TapResult::InvalidPour;
    }

    InvalidMove.Raise(source, container, check.Failure);
    // Decided after the event, so it reflects what the handler did to the board. With the option
    // on, a refused pour from 1 to 3 leaves 3 selected if 3 is selectable.
    const int next = config_.selectTargetOnInvalidPour && IsSelectable(container) ? container : NoSelection;
    // A handler of InvalidMove may have moved the selection itself; report the change from what it is now.
    const int previous = selected_;
    selected_ = next;
    if (previous != next) SelectionChanged.Raise(previous, next);
    return TapResult::InvalidPour;
}

bool PuzzleSession::IsSelectable(int container) const {
    return !board_.IsEmpty(container) && !board_.IsComplete(container) &&
           ruleState_.Blocked(*rules_, container) == PourFailure::None;
}

bool PuzzleSession::CanTapMove(int from, int to) const {
    const int count = board_.ContainerCount();
    // The range test comes first because the calls below look the containers up on the board. The
    // source must also pass IsSelectable, as for a first tap; TryMove does not ask for that.
    if (!IsActive() || from < 0 || from >= count || to < 0 || to >= count) return false;
    return IsSelectable(from) && Check(from, to).IsValid();
}

bool PuzzleSession::TryMove(int from, int to) {
    const auto keepAlive = KeepAlive();
    if (paused_ || solved_) return false;
    const int count = board_.ContainerCount();
    if (from < 0 || from >= count || to < 0 || to >= count) return false;
    if (!Check(from, to).IsValid()) return false;
    ClearSelection();
    return ApplyMove(from, to);
}

PourCheck PuzzleSession::Check(int from, int to) const {
    // Running out of moves or an exploded bomb refuses the pour ahead of the ordinary rules, so
    // Tap, CanTapMove and TryMove share one answer.
    if (!solved_ && ((HasMoveLimit() && MovesLeft() == 0) || ruleState_.HasExploded(rules_.get()))) {
        return PourCheck::Invalid(PourFailure::NoMovesLeft);
    }
    return Puzzle::PourRules::Evaluate(board_, from, to, rules_.get(), &ruleState_);
}

bool PuzzleSession::ApplyMove(int from, int to) {
    PourRecord record;
    // The check ran before SelectionChanged was raised; a handler may have changed the board since.
    if (!board_.TryPour(from, to, rules_.get(), &ruleState_, record)) return false;
    history_.push_back(record);
    totalPours_ = SaturatingAdd(totalPours_, 1);
    AdvanceSolutionPrefix(record);

    opened_.clear();
    defused_.clear();
    ruleState_.AfterMove(rules_.get(), board_, record, &opened_, &defused_);

    int revealed = 0;
    // This is the most that may stay hidden, as the top unit must show. If 3 were hidden and 2
    // units remain, it is 1, so 2 layers are revealed. Undo and Restart leave hidden_ alone, so a
    // revealed layer stays revealed.
    const int visible = std::max(0, board_.GetFill(from) - 1);
    if (hidden_[static_cast<std::size_t>(from)] > visible) {
        revealed = hidden_[static_cast<std::size_t>(from)] - visible;
        hidden_[static_cast<std::size_t>(from)] = visible;
    }

    MoveApplied.Raise(record);
    if (board_.IsComplete(to)) ContainerCompleted.Raise(to, record.Color);
    if (revealed > 0) LayersRevealed.Raise(from, revealed);
    // Indexed loops: a handler that pours again refills the scratch lists, and that must not invalidate
    // an iterator here.
    for (std::size_t i = 0; i < opened_.size(); ++i) Unlocked.Raise(opened_[i]);
    for (std::size_t i = 0; i < defused_.size(); ++i) Defused.Raise(defused_[i]);

    const bool solvedNow = board_.IsSolved();
    // Solving wins over exploding: a last move that does both raises Solved and no Exploded.
    if (!solvedNow && ruleState_.HasExploded(rules_.get())) {
        const auto& special = rules_->SpecialContainers();
        for (std::size_t i = 0; i < special.size(); ++i) {
            const int c = special[i];
            if (ruleState_.IsBombPending(*rules_, c) && ruleState_.BombMovesLeft(*rules_, c) == 0) Exploded.Raise(c);
        }
    }
    if (solvedNow) {
        // Set first, so that UpdateStuck can report the end of a stuck state before Solved is
        // raised.
        solved_ = true;
        UpdateStuck();
        Solved.Raise();
    } else {
        UpdateStuck();
    }
    return true;
}

// Counts the opening moves that match the stored solution. With a prefix of 2, the third move
// makes the history 3 long and is compared with stored index 2. Once a move differs, the history
// runs ahead of the prefix and later moves are not compared.
void PuzzleSession::AdvanceSolutionPrefix(const PourRecord& record) {
    if (history_.size() != static_cast<std::size_t>(solutionPrefix_) + 1) return;
    if (static_cast<std::size_t>(solutionPrefix_) >= storedSolution_.size()) return;
    const Move& stored = storedSolution_[static_cast<std::size_t>(solutionPrefix_)];
    if (stored.From == record.From && stored.To == record.To) ++solutionPrefix_;
}

bool PuzzleSession::ComputeStuck() const {
    if (solved_) return false;
    if (HasMoveLimit() && MovesLeft() == 0) return true;
    if (ruleState_.HasExploded(rules_.get())) return true;
    return !board_.HasProductiveMove(rules_.get(), &ruleState_);
}

void PuzzleSession::UpdateStuck() {
    const bool stuck = ComputeStuck();
    if (stuck == stuck_) return;
    // Stored before raising, so a handler that calls back in compares against the new value and
    // does not raise the same change again.
    stuck_ = stuck;
    StuckChanged.Raise(stuck);
}

void PuzzleSession::ClearSelection() {
    if (selected_ == NoSelection) return;
    const int previous = selected_;
    selected_ = NoSelection;
    SelectionChanged.Raise(previous, NoSelection);
}

// ---- assists and lifecycle ----

UndoResult PuzzleSession::Undo() {
    const auto keepAlive = KeepAlive();
    if (solved_) return UndoResult::Inactive;
    if (history_.empty()) return UndoResult::NothingToUndo;
    if (UndosRemaining() == 0) return UndoResult::NoUndosLeft;

    // Copied, because pop_back destroys the entry and MoveUndone still needs it.
    const PourRecord record = history_.back();
    board_.Revert(record);
    history_.pop_back();
    ruleState_.AfterUndo();
    // A prefix of 2 after 4 moves stays 2, so undoing the two stray moves puts play back on the
    // stored solution; undoing further lowers the prefix too.
    solutionPrefix_ = std::min(solutionPrefix_, MoveCount());
    // Free undos are spent before bonus ones; Restart can refill the former but not the latter.
    if (freeUndosRemaining_ > 0) {
        --freeUndosRemaining_;
    } else {
        --bonusUndosRemaining_;
    }
    undosUsed_ = SaturatingAdd(undosUsed_, 1);
    ClearSelection();
    MoveUndone.Raise(record);
    UpdateStuck();
    return UndoResult::Undone;
}

void PuzzleSession::GrantBonusUndos(int count) {
    if (count < 0) throw ArgumentOutOfRangeError("count");
    bonusUndosRemaining_ = SaturatingAdd(bonusUndosRemaining_, count);
}

bool PuzzleSession::CanAddExtraBottle() const {
    return !solved_ && extraBottlesUsed_ < MaxExtraBottles() &&
           board_.ContainerCount() < Puzzle::PuzzleLayout::MaxContainers;
}

bool PuzzleSession::AddExtraBottle() {
    const auto keepAlive = KeepAlive();
    if (!CanAddExtraBottle()) return false;
    const int index = board_.AddEmptyContainer();
    // Keeps hidden_ at one entry per container, since ApplyMove indexes it by container.
    hidden_.push_back(0);
    ++extraBottlesUsed_;
    ClearSelection();
    ExtraBottleAdded.Raise(index);
    UpdateStuck();
    return true;
}

void PuzzleSession::GrantExtraMoves(int count) {
    const auto keepAlive = KeepAlive();
    // Checked before the early return, so a bad count throws even when the grant would do nothing.
    if (count <= 0) throw ArgumentOutOfRangeError("count");
    if ((rules_->MoveLimit() <= 0 && rules_->MaxBomb() <= 0) || solved_) return;
    // Both counts grow by the same amount so that they stay equal even at the saturation bound.
    const int granted = SaturatingAdd(bonusMoves_, count) - bonusMoves_;
    // With room for 2 more below the bound, a count of 5 adds 2 to both.
    bonusMoves_ += granted;
    ruleState_.GrantMoves(granted);
    MovesGranted.Raise(count);
    UpdateStuck();
}

void PuzzleSession::RecordHintUsed() { hintsUsed_ = SaturatingAdd(hintsUsed_, 1); }

void PuzzleSession::Restart() {
    const auto keepAlive = KeepAlive();
    Puzzle::Board fresh(*stage_->GetLayout());
    // Added bottles come back empty and stay counted as used, so the board matches hidden_ in
    // length again.
    for (int i = 0; i < extraBottlesUsed_; ++i) fresh.AddEmptyContainer();
    board_ = std::move(fresh);
    // Bonus moves survive the restart, in the new rule state as in bonusMoves_.
    ruleState_ = Puzzle::RuleState(0, 0, 0, std::max(0, bonusMoves_));
    history_.clear();
    solutionPrefix_ = 0;
    if (config_.resetFreeUndosOnRestart) freeUndosRemaining_ = std::max(0, config_.freeUndos);
    // Cleared before UpdateStuck, which would otherwise take the fresh board for a solved one.
    solved_ = false;
    restarts_ = SaturatingAdd(restarts_, 1);
    ClearSelection();
    UpdateStuck();
    Restarted.Raise();
}

void PuzzleSession::SetPaused(bool paused) {
    const auto keepAlive = KeepAlive();
    if (paused_ == paused) return;
    paused_ = paused;
    if (paused) ClearSelection();
    PausedChanged.Raise(paused);
}

void PuzzleSession::Tick(double deltaSeconds) {
    // The negated comparison rejects NaN along with zero and negative steps; a NaN added once
    // would stay in the total.
    if (paused_ || solved_ || !(deltaSeconds > 0)) return;
    elapsedSeconds_ += deltaSeconds;
}

// ---- per-container queries ----

bool PuzzleSession::IsFrozen(int container) const { return FrozenMovesLeft(container) > 0; }

int PuzzleSession::FrozenMovesLeft(int container) const {
    // The bound is the rules' own count, not the board's, so an index the rules do not cover
    // answers 0 without reaching ruleState_. IsLocked and the bomb queries do the same.
    if (container < 0 || container >= rules_->ContainerCount()) return 0;
    return ruleState_.FrozenMovesLeft(*rules_, container);
}

bool PuzzleSession::IsLocked(int container) const {
    if (container < 0 || container >= rules_->ContainerCount()) return false;
    return ruleState_.IsLocked(*rules_, container);
}

int PuzzleSession::CapColor(int container) const { return rules_->CapColor(container); }
bool PuzzleSession::IsNarrow(int container) const { return rules_->IsNarrow(container); }
int PuzzleSession::Stones(int container) const { return rules_->Stones(container); }

int PuzzleSession::BombMovesLeft(int container) const {
    if (container < 0 || container >= rules_->ContainerCount()) return 0;
    return ruleState_.BombMovesLeft(*rules_, container);
}

bool PuzzleSession::IsBombPending(int container) const {
    if (container < 0 || container >= rules_->ContainerCount()) return false;
    return ruleState_.IsBombPending(*rules_, container);
}

int PuzzleSession::HiddenCount(int container) const {
    if (container < 0 || static_cast<std::size_t>(container) >= hidden_.size()) return 0;
    return hidden_[static_cast<std::size_t>(container)];
}

// ---- the play ----

bool PuzzleSession::HasExploded() const { return !solved_ && ruleState_.HasExploded(rules_.get()); }
// A limit of zero or less in the rules means none.
bool PuzzleSession::HasMoveLimit() const { return rules_->MoveLimit() > 0; }

int PuzzleSession::MoveLimit() const {
    if (!HasMoveLimit()) return 0;
    return SaturatingAdd(rules_->MoveLimit(), bonusMoves_);
}

int PuzzleSession::MovesLeft() const {
    if (!HasMoveLimit()) return Unlimited;
    // A limit of 20 plus 5 bonus moves, less 22 played, leaves 3. The 64-bit sum cannot wrap, and
    // a result below 0 reads as 0.
    const std::int64_t left = static_cast<std::int64_t>(rules_->MoveLimit()) + bonusMoves_ - MoveCount();
    return static_cast<int>(std::clamp<std::int64_t>(left, 0, Unlimited));
}

bool PuzzleSession::IsOutOfMoves() const {
    // The same condition under which Check answers NoMovesLeft.
    return !solved_ && ((HasMoveLimit() && MovesLeft() == 0) || ruleState_.HasExploded(rules_.get()));
}

// Mirrors the test in GrantExtraMoves: when this is false, a grant changes nothing.
bool PuzzleSession::UsesMoves() const { return HasMoveLimit() || rules_->MaxBomb() > 0; }

int PuzzleSession::UndosRemaining() const noexcept {
    return SaturatingAdd(freeUndosRemaining_, bonusUndosRemaining_);
}

int PuzzleSession::CompletedContainers() const {
    int complete = 0;
    for (int c = 0; c < board_.ContainerCount(); ++c) {
        if (board_.IsComplete(c)) ++complete;
    }
    return complete;
}

int PuzzleSession::MaxExtraBottles() const { return std::max(0, stage_->maxExtraBottles); }

bool PuzzleSession::IsOnStoredSolution() const noexcept {
    // At the end of a 5-move solution the prefix and move count are both 5, but 5 is not below the
    // length, so no next move is offered.
    return solutionPrefix_ == MoveCount() && static_cast<std::size_t>(solutionPrefix_) < storedSolution_.size();
}

Move PuzzleSession::NextStoredSolutionMove() const {
    if (!IsOnStoredSolution()) return Move(-1, -1);
    return storedSolution_[static_cast<std::size_t>(solutionPrefix_)];
}

}  // namespace Brimwell::Gameplay
