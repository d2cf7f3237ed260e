#pragma once
// The mutable position of one play: built from a layout, changed by pours and by undoing them, able to
// grow by extra empty containers up to PuzzleLayout::MaxContainers. The plain rules live here and in
// PourRules; stage mechanics add rule-aware overloads of the same operations on the same board.
//
// A board belongs to one owner at a time (the play, or a worker's private copy made by Clone); it has no
// locking. Queries, checks and pours allocate nothing; GetLegalMoves reuses the caller's buffer.
#include <string>
#include <vector>

#include "puzzle/IBoardView.h"
#include "puzzle/Move.h"
#include "puzzle/PourCheck.h"
#include "puzzle/PourRecord.h"
#include "puzzle/PuzzleLayout.h"

namespace Brimwell::Puzzle {

class StageRules;
class RuleState;

class Board final : public IBoardView {
public:
    explicit Board(const PuzzleLayout& layout);

    // An independent copy; the copy constructor does the same.
    Board Clone() const { return *this; }

    int Capacity() const noexcept override { return capacity_; }
    int ContainerCount() const noexcept override { return static_cast<int>(fills_.size()); }
    int GetFill(int container) const override;
    int GetUnit(int container, int slot) const override;
    int GetTopColor(int container) const override;
    int GetTopRunLength(int container) const override;
    bool IsEmpty(int container) const override;
    bool IsFull(int container) const override;
    bool IsMonochrome(int container) const override;
    bool IsComplete(int container) const override;
    PourCheck CheckPour(int from, int to) const noexcept override;
    bool IsSolved() const noexcept override;
    PuzzleLayout ToLayout() const override;

    // Checks the pour with the plain rules and does it when legal. On success `record` describes the
    // pour; otherwise the board is unchanged, `record` is all zeros and the answer is false.
    bool TryPour(int from, int to, PourRecord& record) noexcept;

    // The same with stage mechanics (missing rules or state allowed). It does not advance the rule
    // state: the caller does that with the record.
    bool TryPour(int from, int to, const StageRules* rules, const RuleState* state, PourRecord& record);

    // Takes back a pour done on this board. A record that does not fit the board raises
    // InvalidOperationError and leaves the board unchanged. Stage mechanics are not consulted.
    void Revert(const PourRecord& record);

    // Appends an empty container and returns its index; at MaxContainers raises InvalidOperationError.
    int AddEmptyContainer();

    // Replaces the contents of `buffer` by every legal pour, sources ascending then destinations
    // ascending; with `productiveOnly` the pointless ones (a one-colour stack into an empty container)
    // are left out.
    void GetLegalMoves(std::vector<Move>& buffer, bool productiveOnly) const;
    void GetLegalMoves(std::vector<Move>& buffer, bool productiveOnly, const StageRules* rules,
                       const RuleState* state) const;

    // Some legal pour that is not pointless exists.
    bool HasProductiveMove() const noexcept;
    bool HasProductiveMove(const StageRules* rules, const RuleState* state) const;

    // Same capacity, container count, fills and units.
    bool ContentEquals(const Board& other) const noexcept;

    // The layout text of ToLayout().
    std::string ToString() const;

private:
    // Moves the units of a valid check; any other check leaves the board alone and zeroes `record`.
    bool Apply(const PourCheck& check, int from, int to, PourRecord& record) noexcept;

    const int* Slots(int container) const noexcept { return slots_.data() + container * capacity_; }
    int* Slots(int container) noexcept { return slots_.data() + container * capacity_; }
    void CheckContainer(int container) const;

    int capacity_;
    // Capacity entries per container, bottom first; entries at or above the fill are 0.
    std::vector<int> slots_;
    std::vector<int> fills_;
};

}  // namespace Brimwell::Puzzle
