#pragma once
// Turns one stored state into its successors: decodes the canonical codes, generates the pours worth
// trying between canonical positions, and builds each child's codes, extra word and key.
//
// Pruning (none of it loses a distinct child state):
// - among the sorted interchangeable containers an identical neighbour is tried once as source and
//   once as destination;
// - while no bottle is still frozen, a whole one-colour column is not poured into an empty bottle, as it
//   only leads back to the same state; the exception is a pour from or into a permanent bottle (a cap,
//   a narrow neck, stones or a live bomb make the two bottles different).
// Nothing is ever poured out of a complete container (full at the layout capacity, one colour): the
// player's taps cannot select one, so such a move is no move of the game at all.
//
// Moves are generated from bit masks of the loaded state (empty positions, positions by top colour) in
// the order of a scan over every ordered pair of positions, source first; a child's codes are kept in
// canonical order by moving only the two codes that changed.
//
// One expander serves one search on one thread. Every array is allocated by the constructor and reused,
// so loading a state, generating its moves and building children allocates nothing.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "solver/StateShape.h"

namespace Brimwell::Solver {

class Expander {
public:
    explicit Expander(const StateShape& shape);

    const StateShape& Shape() const noexcept { return shape_; }

    // Loads the key at `offset` of a key arena.
    void Load(std::span<const uint64_t> arena, size_t offset) noexcept;
    // Loads codes already in canonical order with the given extra word.
    void LoadSorted(std::span<const uint32_t> sortedContainers, uint64_t extra) noexcept;
    void SetExtra(uint64_t value) noexcept;
    uint64_t CurrentExtra() const noexcept { return extra_; }

    // Frozen or still locked under the loaded extra word.
    bool IsBlocked(int position) const noexcept;

    // Fills the move list of the loaded state; returns MoveCount.
    int GenerateMoves() noexcept;
    int MoveCount() const noexcept { return moveCount_; }
    int MoveFrom(int move) const noexcept { return moveFrom_[static_cast<size_t>(move)]; }
    int MoveTo(int move) const noexcept { return moveTo_[static_cast<size_t>(move)]; }
    int MoveAmount(int move) const noexcept { return moveAmount_[static_cast<size_t>(move)]; }

    // Builds the child of one generated move into Child, ChildExtra, ChildLost and ChildKey.
    void BuildChild(int move) noexcept;
    // The destination ends full at the layout capacity and of one colour (stones never count as full).
    bool CompletesDestination(int move) const noexcept;
    bool IsMoveIntoEmpty(int move) const noexcept;
    bool MovesWholeSegment(int move) const noexcept;

    std::span<const uint32_t> Current() const noexcept { return std::span(current_).first(static_cast<size_t>(count_)); }
    std::span<const uint32_t> Child() const noexcept { return std::span(child_).first(static_cast<size_t>(count_)); }
    std::span<const uint64_t> ChildKey() const noexcept { return childKey_; }
    uint64_t ChildExtra() const noexcept { return childExtra_; }
    // The child loses the stage: a bomb went off.
    bool ChildLost() const noexcept { return childLost_; }

    // The estimate of the loaded state and of the last child built (Packed::Heuristic, unclamped); the
    // child's follows from the parent's and the one pour. The child is solved exactly when its estimate
    // is 0.
    int CurrentEstimate() const noexcept { return estimate_; }
    int ChildEstimate() const noexcept { return childEstimate_; }
    bool ChildSolved() const noexcept { return childEstimate_ == 0; }

    // Per-position facts of the loaded state.
    int FillAt(int position) const noexcept { return fill_[static_cast<size_t>(position)]; }
    int TopAt(int position) const noexcept { return top_[static_cast<size_t>(position)]; }
    int RunAt(int position) const noexcept { return run_[static_cast<size_t>(position)]; }

private:
    void Analyse() noexcept;

    StateShape shape_;
    const SearchRules* rules_;
    int special_;
    uint64_t extra_ = 0;
    int ruleMoves_ = 0;
    int count_;
    int capacity_;
    // Fixed arrays rather than vectors: no pointer to reload in the inner loops.
    static constexpr size_t MaxPositions = 24;
    std::array<int, MaxPositions> fill_{};
    std::array<int, MaxPositions> top_{};
    std::array<int, MaxPositions> run_{};
    std::array<uint8_t, MaxPositions> mono_{};
    std::array<uint32_t, MaxPositions> current_{};
    std::array<uint32_t, MaxPositions> child_{};
    // Room of each position when empty: the layout capacity less a special position's stones.
    std::array<int, MaxPositions> capacityAt_{};
    std::vector<uint64_t> childKey_;
    uint64_t childExtra_ = 0;
    bool childLost_ = false;
    // Bit p stands for canonical position p. Built when a state is loaded: destinations are picked from
    // these instead of testing every pair of positions.
    uint32_t emptyMask_ = 0;
    uint32_t roomMask_ = 0;                   // not full (stones and caps of special positions counted)
    uint32_t duplicateMask_ = 0;              // an interchangeable position equal to the one before it
    uint32_t blockedMask_ = 0;                // frozen or still locked under the extra word
    std::array<uint32_t, 16> topMasks_{};     // by top nibble
    // Fixed by the rules.
    uint32_t permanentMask_ = 0;
    uint32_t narrowMask_ = 0;
    std::array<uint32_t, 16> capRejects_{};   // by nibble: capped positions that refuse it
    std::array<int, 16> bottomCounts_{};
    int estimate_ = 0;
    int childEstimate_ = 0;
    std::array<uint8_t, MaxPositions * MaxPositions> moveFrom_{};
    std::array<uint8_t, MaxPositions * MaxPositions> moveTo_{};
    std::array<uint8_t, MaxPositions * MaxPositions> moveAmount_{};
    int moveCount_ = 0;
};

}  // namespace Brimwell::Solver
