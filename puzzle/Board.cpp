/*
 * Keeps the contents of all containers in one flat array, capacity_ slots each from bottom to top,
 * beside a fill count per container. A pour is judged by PourRules, carried out by Apply and
 * described in a PourRecord, which Revert can later use to undo it. Every change keeps the slots
 * above a fill at 0, and whether a slot is occupied is told by the fill, not by its value. The
 * queries, the move search and the solved test all read these same two arrays.
 */
#include "puzzle/Board.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "core/Errors.h"
#include "core/Text.h"
#include "puzzle/PourRules.h"

namespace Brimwell::Puzzle {

Board::Board(const PuzzleLayout& layout) : capacity_(layout.Capacity()) {
    const int count = layout.ContainerCount();
    // Room for one container more, so the first extra bottle of a play needs no regrowth.
    slots_.reserve(static_cast<std::size_t>((count + 1) * capacity_));
    fills_.reserve(static_cast<std::size_t>(count + 1));
    // The assign stays within the room reserved above, so the spare container's space survives it.
    // Zeroing everything first sets up the rule that unfilled slots hold 0.
    slots_.assign(static_cast<std::size_t>(count * capacity_), 0);
    for (int c = 0; c < count; ++c) {
        const int fill = layout.GetFill(c);
        int* slots = Slots(c);
        for (int slot = 0; slot < fill; ++slot) slots[slot] = layout.GetUnit(c, slot);
        fills_.push_back(fill);
    }
}

void Board::CheckContainer(int container) const { CheckIndex(container, ContainerCount()); }

int Board::GetFill(int container) const {
    CheckContainer(container);
    return fills_[static_cast<std::size_t>(container)];
}

int Board::GetUnit(int container, int slot) const {
    CheckContainer(container);
    if (slot < 0) throw IndexError();
    // Any slot at or above the fill answers -1 rather than the stored 0, even one beyond the
    // capacity; only a negative slot raises.
    if (slot >= fills_[static_cast<std::size_t>(container)]) return -1;
    return Slots(container)[slot];
}

int Board::GetTopColor(int container) const {
    CheckContainer(container);
    const int fill = fills_[static_cast<std::size_t>(container)];
    return fill == 0 ? -1 : Slots(container)[fill - 1];
}

int Board::GetTopRunLength(int container) const {
    CheckContainer(container);
    const int fill = fills_[static_cast<std::size_t>(container)];
    if (fill == 0) return 0;
    const int* slots = Slots(container);
    const int top = slots[fill - 1];
    // Counts down from the top unit. With slots 2, 1, 1 and a fill of 3, the top is 1, the next
    // one down matches, and the 2 ends the run at length 2.
    int run = 1;
    while (run < fill && slots[fill - 1 - run] == top) ++run;
    return run;
}

bool Board::IsEmpty(int container) const { return GetFill(container) == 0; }

bool Board::IsFull(int container) const { return GetFill(container) == capacity_; }

bool Board::IsMonochrome(int container) const {
    const int fill = GetFill(container);
    // The fill test keeps an empty container from counting as monochrome, since its fill and run
    // length are both 0.
    return fill > 0 && fill == GetTopRunLength(container);
}

bool Board::IsComplete(int container) const { return IsFull(container) && IsMonochrome(container); }

PourCheck Board::CheckPour(int from, int to) const noexcept { return PourRules::Evaluate(*this, from, to); }

bool Board::IsSolved() const noexcept {
    // Solved means that each non-empty container holds a single color and no color sits in two
    // containers. Containers need not be full: 1, 1, 1 in a bottle of four passes, but a second
    // bottle holding 1 fails on the flag. A board with nothing in it counts as solved.
    std::array<bool, PuzzleLayout::MaxColors> seen{};
    const int count = ContainerCount();
    for (int c = 0; c < count; ++c) {
        const int fill = fills_[static_cast<std::size_t>(c)];
        if (fill == 0) continue;
        const int* slots = Slots(c);
        const int bottom = slots[0];
        for (int slot = 1; slot < fill; ++slot) {
            if (slots[slot] != bottom) return false;
        }
        bool& flag = seen[static_cast<std::size_t>(bottom)];
        if (flag) return false;
        flag = true;
    }
    return true;
}

// Copies only the filled part of each container, so the zeros above the fills never reach the
// layout as units.
PuzzleLayout Board::ToLayout() const {
    const int count = ContainerCount();
    std::vector<std::vector<int>> contents(static_cast<std::size_t>(count));
    for (int c = 0; c < count; ++c) {
        const int* slots = Slots(c);
        contents[static_cast<std::size_t>(c)].assign(slots, slots + fills_[static_cast<std::size_t>(c)]);
    }
    return PuzzleLayout(capacity_, contents);
}

bool Board::TryPour(int from, int to, PourRecord& record) noexcept {
    return Apply(PourRules::Evaluate(*this, from, to), from, to, record);
}

// The check must have been made for this same pair on the board as it now stands, because nothing
// but its validity is tested again here. A refused pour resets the record and leaves the board
// untouched.
bool Board::Apply(const PourCheck& check, int from, int to, PourRecord& record) noexcept {
    if (!check.IsValid()) {
        record = PourRecord();
        return false;
    }
    int& sourceFill = fills_[static_cast<std::size_t>(from)];
    int& destinationFill = fills_[static_cast<std::size_t>(to)];
    int* source = Slots(from);
    int* destination = Slots(to);
    // Both ranges are worked out from the old fills, so the fills change only afterwards. Pouring
    // 2 from a fill of 3 onto a fill of 1 writes destination slots 1 and 2, zeroes source slots 1
    // and 2, and leaves fills of 1 and 3.
    std::fill(destination + destinationFill, destination + destinationFill + check.Amount, check.Color);
    std::fill(source + sourceFill - check.Amount, source + sourceFill, 0);
    sourceFill -= check.Amount;
    destinationFill += check.Amount;
    record = PourRecord(from, to, check.Amount, check.Color);
    return true;
}

// All tests run before the first write, so a raised error leaves the board as it was. They compare
// the record with the current fills and top units only, so several pours have to be undone newest
// first.
void Board::Revert(const PourRecord& record) {
    const int count = ContainerCount();
    if (record.From < 0 || record.To < 0 || record.From >= count || record.To >= count || record.From == record.To) {
        throw InvalidOperationError(Text::Format("Cannot revert {0}: invalid containers.", record.ToString()));
    }
    int& sourceFill = fills_[static_cast<std::size_t>(record.From)];
    int& destinationFill = fills_[static_cast<std::size_t>(record.To)];
    // The fill test comes first, so Amount is small by the time it is added to a fill.
    if (record.Amount < 1 || destinationFill < record.Amount || sourceFill + record.Amount > capacity_) {
        throw InvalidOperationError(
            Text::Format("Cannot revert {0}: amounts do not match the board.", record.ToString()));
    }
    int* source = Slots(record.From);
    int* destination = Slots(record.To);
    for (int slot = destinationFill - record.Amount; slot < destinationFill; ++slot) {
        if (destination[slot] != record.Color) {
            throw InvalidOperationError(
                Text::Format("Cannot revert {0}: destination top does not match.", record.ToString()));
        }
    }
    std::fill(source + sourceFill, source + sourceFill + record.Amount, record.Color);
    std::fill(destination + destinationFill - record.Amount, destination + destinationFill, 0);
    sourceFill += record.Amount;
    destinationFill -= record.Amount;
}

int Board::AddEmptyContainer() {
    if (ContainerCount() >= PuzzleLayout::MaxContainers) {
        throw InvalidOperationError("The board already has the maximum number of containers.");
    }
    // The new container goes at the end, so existing indices stay valid, but growing the array may
    // move it and invalidate slot pointers taken earlier.
    slots_.resize(slots_.size() + static_cast<std::size_t>(capacity_), 0);
    fills_.push_back(0);
    return ContainerCount() - 1;
}

// Replaces whatever the buffer held, and lists moves by rising source, then rising destination.
// Reusing one buffer across calls saves allocations.
void Board::GetLegalMoves(std::vector<Move>& buffer, bool productiveOnly) const {
    buffer.clear();
    const int count = ContainerCount();
    for (int from = 0; from < count; ++from) {
        if (fills_[static_cast<std::size_t>(from)] == 0) continue;
        for (int to = 0; to < count; ++to) {
            if (to == from) continue;
            if (!PourRules::Evaluate(*this, from, to).IsValid()) continue;
            if (productiveOnly && PourRules::IsPointless(*this, from, to)) continue;
            buffer.emplace_back(from, to);
        }
    }
}

// Applies the same tests as GetLegalMoves with productiveOnly set, but stops at the first hit and
// needs no buffer.
bool Board::HasProductiveMove() const noexcept {
    const int count = ContainerCount();
    for (int from = 0; from < count; ++from) {
        if (fills_[static_cast<std::size_t>(from)] == 0) continue;
        for (int to = 0; to < count; ++to) {
            if (to == from) continue;
            if (PourRules::Evaluate(*this, from, to).IsValid() && !PourRules::IsPointless(*this, from, to)) return true;
        }
    }
    return false;
}

bool Board::ContentEquals(const Board& other) const noexcept {
    if (this == &other) return true;
    // Equal fill lists also mean equal container counts. Containers are compared by position, so
    // the same bottles in another order are not equal.
    if (capacity_ != other.capacity_ || fills_ != other.fills_) return false;
    // Entries above the fills are kept at 0, so the slot arrays compare whole.
    return std::equal(slots_.begin(), slots_.end(), other.slots_.begin(), other.slots_.end());
}

std::string Board::ToString() const { return ToLayout().ToString(); }

}  // namespace Brimwell::Puzzle
