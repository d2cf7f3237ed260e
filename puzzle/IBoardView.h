#pragma once
// The read-only face of a board, for views, the solver and hints. Implementations answer with the
// board's own capacity: stage mechanics (stones, caps, locks) never change these queries, they only
// change what a rule-aware pour check allows. Every query taking a container raises IndexError for an
// index outside the board, and none of them allocates (they run inside tap handling and search loops),
// except ToLayout, which builds a new layout.
//
// A board belongs to one owner at a time; a reader on another thread must use its own copy.
#include "puzzle/PourCheck.h"
#include "puzzle/PuzzleLayout.h"

namespace Brimwell::Puzzle {

class IBoardView {
public:
    virtual ~IBoardView() = default;

    virtual int Capacity() const noexcept = 0;
    virtual int ContainerCount() const noexcept = 0;
    virtual int GetFill(int container) const = 0;
    // The colour at `slot` (0 at the bottom), or -1 at or above the fill.
    virtual int GetUnit(int container, int slot) const = 0;
    // -1 when empty.
    virtual int GetTopColor(int container) const = 0;
    // Units of the top colour lying together at the top; 0 when empty.
    virtual int GetTopRunLength(int container) const = 0;
    virtual bool IsEmpty(int container) const = 0;
    virtual bool IsFull(int container) const = 0;
    // Holds units, all of one colour.
    virtual bool IsMonochrome(int container) const = 0;
    // Full and of one colour.
    virtual bool IsComplete(int container) const = 0;
    // The plain pour check, without stage mechanics.
    virtual PourCheck CheckPour(int from, int to) const noexcept = 0;
    // Every non-empty container is one colour and no colour is spread over two containers; fullness
    // is not required.
    virtual bool IsSolved() const noexcept = 0;
    virtual PuzzleLayout ToLayout() const = 0;

protected:
    IBoardView() = default;
    IBoardView(const IBoardView&) = default;
    IBoardView& operator=(const IBoardView&) = default;
};

}  // namespace Brimwell::Puzzle
