#pragma once
// The counters of a stage's mechanics that change during one play: moves made, containers unlocked and
// bombs defused (one bit per container 0..63), and moves granted on top of the stage's counts. Four
// numbers, so copying it for the hint worker or a search is cheap. One owner at a time; workers get a
// Clone.
//
// The queries taking StageRules need the rules; HasExploded and AfterMove also accept missing rules.
#include <cstdint>
#include <vector>

#include "puzzle/IBoardView.h"
#include "puzzle/PourFailure.h"
#include "puzzle/PourRecord.h"
#include "puzzle/StageRules.h"

namespace Brimwell::Puzzle {

class RuleState {
public:
    RuleState() noexcept = default;
    // Negative movesMade or bonusMoves are taken as 0.
    RuleState(int movesMade, std::uint64_t unlockedMask, std::uint64_t defusedMask, int bonusMoves) noexcept;

    // A new state with the same values (negative counts again taken as 0).
    RuleState Clone() const noexcept;

    // Pours made so far, undone ones counted out again.
    int MovesMade() const noexcept { return movesMade_; }
    void SetMovesMade(int value) noexcept { movesMade_ = value; }
    std::uint64_t UnlockedMask() const noexcept { return unlockedMask_; }
    void SetUnlockedMask(std::uint64_t value) noexcept { unlockedMask_ = value; }
    std::uint64_t DefusedMask() const noexcept { return defusedMask_; }
    void SetDefusedMask(std::uint64_t value) noexcept { defusedMask_ = value; }
    // Extra moves granted; they lengthen every pending bomb's countdown.
    int BonusMoves() const noexcept { return bonusMoves_; }
    void SetBonusMoves(int value) noexcept { bonusMoves_ = value; }

    // Bit c of the mask; false for c outside 0..63.
    static constexpr bool Bit(std::uint64_t mask, int c) noexcept {
        return c >= 0 && c < 64 && ((mask >> c) & 1u) != 0;
    }
    bool IsUnlocked(int c) const noexcept { return Bit(unlockedMask_, c); }
    bool IsDefused(int c) const noexcept { return Bit(defusedMask_, c); }

    // max(0, frozen value - MovesMade); the container is frozen while this is above 0.
    int FrozenMovesLeft(const StageRules& rules, int c) const noexcept;
    bool IsFrozen(const StageRules& rules, int c) const noexcept { return FrozenMovesLeft(rules, c) > 0; }
    // Has a key colour and has not been unlocked yet.
    bool IsLocked(const StageRules& rules, int c) const noexcept;
    // Holds a bomb that has not been defused.
    bool IsBombPending(const StageRules& rules, int c) const noexcept;
    // 0 without a pending bomb; otherwise max(0, bomb + BonusMoves - MovesMade).
    int BombMovesLeft(const StageRules& rules, int c) const noexcept;
    // Frozen before Locked; None when the container may pour and be poured into.
    PourFailure Blocked(const StageRules& rules, int c) const noexcept;
    // Some pending bomb has no moves left. False for missing rules or rules without bombs.
    bool HasExploded(const StageRules* rules) const noexcept;

    // After a done pour (`board` already shows it): counts the move, then opens every lock whose key
    // colour the pour completed and defuses every bomb whose container is now empty or complete,
    // appending their indices to `opened` and `defused` when given. With missing rules only the move
    // is counted. A bomb emptied or completed on its last move is defused, not exploded; callers test
    // HasExploded afterwards.
    void AfterMove(const StageRules* rules, const IBoardView& board, const PourRecord& record,
                   std::vector<int>* opened = nullptr, std::vector<int>* defused = nullptr);
    // After an undone pour: one move fewer. Opened locks and defused bombs stay so; frozen counts and
    // bomb countdowns grow back with the lower move count.
    void AfterUndo() noexcept;
    // Adds a positive count to BonusMoves; other counts are ignored.
    void GrantMoves(int count) noexcept;

    bool operator==(const RuleState&) const noexcept = default;

private:
    int movesMade_ = 0;
    std::uint64_t unlockedMask_ = 0;
    std::uint64_t defusedMask_ = 0;
    int bonusMoves_ = 0;
};

}  // namespace Brimwell::Puzzle
