#pragma once
// One stage being played: the live board, the mechanics' per-play state, the history of pours, the
// selection and the counters of the play. Everything that changes the board goes through the session,
// and it reports every change as an event; views, the HUD, the game flow and the feedback router are
// driven only by those events and by the read-only queries below. No clock, no storage, no engine:
// play time is pushed in through Tick.
//
// Ownership and lifetime: the game flow holds the running play as std::shared_ptr<PuzzleSession> and may
// replace or drop it from inside one of the play's own events (a Solved handler that starts the next
// stage). Every operation that raises events keeps the session alive until it returns, provided the
// session is owned by a shared_ptr (std::make_shared, or Restore); a session on the stack or in a
// unique_ptr must not be destroyed from inside its own events. The stage record and its rules are
// shared read-only; the hint worker reads the same StageRules.
//
// Events are raised synchronously, in the documented order, after the state they report has changed.
// An exception from a handler skips the operation's remaining steps and reaches the caller.
//
// Main thread only.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Event.h"
#include "game/session/SessionConfig.h"
#include "game/session/SessionSnapshot.h"
#include "game/session/TapResult.h"
#include "game/session/UndoResult.h"
#include "puzzle/Board.h"
#include "puzzle/Move.h"
#include "puzzle/PourCheck.h"
#include "puzzle/PourFailure.h"
#include "puzzle/PourRecord.h"
#include "puzzle/RuleState.h"
#include "puzzle/StageDefinition.h"
#include "puzzle/StageRules.h"

namespace Brimwell::Gameplay {

class PuzzleSession : public std::enable_shared_from_this<PuzzleSession> {
public:
    // The symbols of the history text; a symbol's position is its value.
    static constexpr std::string_view Alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

    // Builds a play of `stage` (never null: ArgumentNullError("stage")). A null config means the defaults;
    // the session keeps its own copy. A malformed layout or solution text raises the codec's FormatError.
    explicit PuzzleSession(std::shared_ptr<const Puzzle::StageDefinition> stage,
                           const SessionConfig* config = nullptr);
    PuzzleSession(std::shared_ptr<const Puzzle::StageDefinition> stage, const SessionConfig& config)
        : PuzzleSession(std::move(stage), &config) {}

    PuzzleSession(const PuzzleSession&) = delete;
    PuzzleSession& operator=(const PuzzleSession&) = delete;

    // ---- playing ----

    // The player's tap on a container: selects, deselects or pours.
    TapResult Tap(int container);
    // Pours directly without the selection step; false, with no event, when the play is paused or solved,
    // an index is off the board or the pour is illegal.
    bool TryMove(int from, int to);
    // Whether the pour is legal right now; NoMovesLeft once the move limit is spent or a bomb went off.
    Puzzle::PourCheck Check(int from, int to) const;
    // Whether two taps, `from` then `to`, make this pour now: the play is active, the first tap selects
    // `from` (not empty, not complete, not frozen or locked) and the pour passes Check.
    bool CanTapMove(int from, int to) const;

    // ---- assists and lifecycle ----

    // Takes back the last pour, spending a free undo first, then a bonus undo.
    UndoResult Undo();
    // Adds bought or granted undos; count < 0 raises ArgumentOutOfRangeError("count"). No event.
    void GrantBonusUndos(int count);
    bool CanAddExtraBottle() const;
    // Appends one empty container; false when CanAddExtraBottle is false.
    bool AddExtraBottle();
    // Extends the move limit and every pending bomb; count <= 0 raises ArgumentOutOfRangeError("count").
    // Does nothing on a solved play or a stage without move limit and bombs.
    void GrantExtraMoves(int count);
    void RecordHintUsed();
    // Starts the attempt again from the stage's layout, keeping the extra bottles already added.
    void Restart();
    void SetPaused(bool paused);
    // Adds play time while the play is neither paused nor solved.
    void Tick(double deltaSeconds);

    // ---- snapshot and history text ----

    Save::SessionSnapshot CreateSnapshot() const;
    // The history text: four symbols per pour (From, To, Amount, Color). A value outside 0..35 raises
    // IndexError.
    static std::string EncodeHistory(const std::vector<Puzzle::PourRecord>& records);
    // Decodes a history text into `records` (cleared first); false when any group is malformed.
    static bool TryDecodeHistory(std::string_view text, std::vector<Puzzle::PourRecord>& records);
    // Rebuilds a play by replaying the snapshot on a fresh board, without events. Null when the snapshot
    // does not fit the stage any more (another stage, too many extra bottles, a history that does not
    // replay to the stored board, a solved result). A malformed stage raises as the constructor does.
    static std::shared_ptr<PuzzleSession> Restore(std::shared_ptr<const Puzzle::StageDefinition> stage,
                                                  const Save::SessionSnapshot* snapshot,
                                                  const SessionConfig* config = nullptr);
    static std::shared_ptr<PuzzleSession> Restore(std::shared_ptr<const Puzzle::StageDefinition> stage,
                                                  const Save::SessionSnapshot& snapshot,
                                                  const SessionConfig* config = nullptr) {
        return Restore(std::move(stage), &snapshot, config);
    }

    // ---- per-container queries (neutral values for an index off the stage's rules) ----

    bool IsFrozen(int container) const;
    int FrozenMovesLeft(int container) const;
    bool IsLocked(int container) const;
    int CapColor(int container) const;
    bool IsNarrow(int container) const;
    int Stones(int container) const;
    int BombMovesLeft(int container) const;
    bool IsBombPending(int container) const;
    // Hidden layers still covering the container, counted from the bottom.
    int HiddenCount(int container) const;

    // ---- the play ----

    const Puzzle::StageDefinition& Stage() const noexcept { return *stage_; }
    const std::shared_ptr<const Puzzle::StageDefinition>& StagePtr() const noexcept { return stage_; }
    const SessionConfig& Config() const noexcept { return config_; }
    const Puzzle::IBoardView& Board() const noexcept { return board_; }
    const Puzzle::StageRules& Rules() const noexcept { return *rules_; }
    // Shared with the hint worker, which may outlive the play.
    const std::shared_ptr<const Puzzle::StageRules>& RulesPtr() const noexcept { return rules_; }
    // An independent copy of the mechanics' state.
    Puzzle::RuleState RuleStateSnapshot() const { return ruleState_.Clone(); }
    const std::vector<Puzzle::PourRecord>& History() const noexcept { return history_; }

    int SelectedContainer() const noexcept { return selected_; }
    int BonusMoves() const noexcept { return bonusMoves_; }
    int TotalPours() const noexcept { return totalPours_; }
    int FreeUndosRemaining() const noexcept { return freeUndosRemaining_; }
    int BonusUndosRemaining() const noexcept { return bonusUndosRemaining_; }
    int UndosUsed() const noexcept { return undosUsed_; }
    int HintsUsed() const noexcept { return hintsUsed_; }
    int ExtraBottlesUsed() const noexcept { return extraBottlesUsed_; }
    int Restarts() const noexcept { return restarts_; }
    double ElapsedSeconds() const noexcept { return elapsedSeconds_; }
    bool IsSolved() const noexcept { return solved_; }
    bool IsStuck() const noexcept { return stuck_; }
    bool IsPaused() const noexcept { return paused_; }

    int MoveCount() const noexcept { return static_cast<int>(history_.size()); }
    bool HasExploded() const;
    bool HasMoveLimit() const;
    int MoveLimit() const;
    // 2147483647 without a move limit.
    int MovesLeft() const;
    bool IsOutOfMoves() const;
    // The stage counts moves: it has a move limit or a bomb.
    bool UsesMoves() const;
    int UndosRemaining() const noexcept;
    int CompletedContainers() const;
    bool IsActive() const noexcept { return !paused_ && !solved_; }
    int MaxExtraBottles() const;
    // Undos remaining are not looked at.
    bool CanUndo() const noexcept { return !solved_ && !history_.empty(); }
    bool IsOnStoredSolution() const noexcept;
    // The stored solution's next move while the play follows it, else Move(-1, -1).
    Puzzle::Move NextStoredSolutionMove() const;
    // The stage's stored solution, whole; empty when the stage stores none.
    const std::vector<Puzzle::Move>& StoredSolution() const noexcept { return storedSolution_; }

    // ---- events (only the session raises them) ----
    // A pour raises, in this order: SelectionChanged(source, -1) when something was selected,
    // MoveApplied, ContainerCompleted when the destination is now complete, LayersRevealed when the
    // source uncovered hidden layers, each Unlocked, each Defused, each Exploded (in container order),
    // StuckChanged when the stuck test changed, and Solved last. Board views may rely on it.

    Event<int, int> SelectionChanged;             // previous, current (-1 for none)
    Event<Puzzle::PourRecord> MoveApplied;
    Event<Puzzle::PourRecord> MoveUndone;
    Event<int, int, Puzzle::PourFailure> InvalidMove;  // from, to (both the tapped one for a blocked tap)
    Event<int, int> ContainerCompleted;           // container, colour
    Event<int> ExtraBottleAdded;                  // container
    Event<> Restarted;
    Event<> Solved;
    Event<bool> StuckChanged;
    Event<bool> PausedChanged;
    Event<int, int> LayersRevealed;               // container, layers uncovered
    Event<int> Unlocked;
    Event<int> MovesGranted;
    Event<int> Defused;
    Event<int> Exploded;

private:
    bool ApplyMove(int from, int to);
    bool ComputeStuck() const;
    void UpdateStuck();
    void ClearSelection();
    void AdvanceSolutionPrefix(const Puzzle::PourRecord& record);
    bool IsSelectable(int container) const;
    std::shared_ptr<PuzzleSession> KeepAlive();

    // Declaration order is construction order: the stage is checked first, the stored solution is read
    // before the layout, as a caller sees it in which error comes out of a stage with both texts broken.
    std::shared_ptr<const Puzzle::StageDefinition> stage_;
    SessionConfig config_;
    std::vector<Puzzle::Move> storedSolution_;
    Puzzle::Board board_;
    std::shared_ptr<const Puzzle::StageRules> rules_;
    Puzzle::RuleState ruleState_;
    std::vector<Puzzle::PourRecord> history_;
    int solutionPrefix_ = 0;
    std::vector<int> hidden_;
    std::vector<int> opened_;
    std::vector<int> defused_;

    int selected_ = -1;
    int bonusMoves_ = 0;
    int totalPours_ = 0;
    int freeUndosRemaining_ = 0;
    int bonusUndosRemaining_ = 0;
    int undosUsed_ = 0;
    int hintsUsed_ = 0;
    int extraBottlesUsed_ = 0;
    int restarts_ = 0;
    double elapsedSeconds_ = 0.0;
    bool solved_ = false;
    bool stuck_ = false;
    bool paused_ = false;
};

}  // namespace Brimwell::Gameplay
