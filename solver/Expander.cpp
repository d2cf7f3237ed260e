#include "solver/Expander.h"

#include <algorithm>
#include <bit>

#include "solver/Packed.h"

namespace Brimwell::Solver {

namespace {

// Nibble s is non-zero exactly where slots s and s + 1 of a container of `fill` units differ.
uint32_t Changes(uint32_t code, int fill) noexcept {
    return (code ^ (code >> 4)) & Packed::LowMask[static_cast<size_t>(fill - 1)];
}

// How many nibbles of `changes` are non-zero: the colour changes inside the container. (Each nibble is
// folded to its low bit; the multiply sums the eight bits into the top nibble.)
int CountChanges(uint32_t changes) noexcept {
    changes |= changes >> 2;
    changes |= changes >> 1;
    return static_cast<int>(((changes & 0x11111111u) * 0x11111111u) >> 28);
}

}  // namespace

Expander::Expander(const StateShape& shape)
    : shape_(shape),
      rules_(shape_.Rules()),
      special_(rules_ ? rules_->Special() : 0),
      count_(shape_.ContainerCount()),
      capacity_(shape_.Capacity()),
      childKey_(static_cast<size_t>(shape_.Words())) {
    capacityAt_.fill(capacity_);
    for (int p = 0; p < special_; ++p) {
        capacityAt_[static_cast<size_t>(p)] = rules_->CapacityAt(p, capacity_);
        const uint32_t bit = 1u << p;
        if (rules_->IsPermanent(p)) permanentMask_ |= bit;
        if (rules_->IsNarrow(p)) narrowMask_ |= bit;
        for (uint32_t code = 1; code < 16; ++code) {
            if (!rules_->Accepts(p, code)) capRejects_[code] |= bit;
        }
    }
}

void Expander::Load(std::span<const uint64_t> arena, size_t offset) noexcept {
    shape_.Unpack(arena, offset, std::span(current_).first(static_cast<size_t>(count_)));
    SetExtra(shape_.Extra(arena, offset));
    Analyse();
}

void Expander::LoadSorted(std::span<const uint32_t> sortedContainers, uint64_t extra) noexcept {
    std::copy_n(sortedContainers.begin(), count_, current_.begin());
    SetExtra(extra);
    Analyse();
}

void Expander::SetExtra(uint64_t value) noexcept {
    extra_ = value;
    ruleMoves_ = static_cast<int>(value & 0xFFu);
    blockedMask_ = 0;
    for (int p = 0; p < special_; ++p) {
        if (rules_->Blocked(p, extra_)) blockedMask_ |= 1u << p;
    }
}

void Expander::Analyse() noexcept {
    emptyMask_ = 0;
    roomMask_ = 0;
    duplicateMask_ = 0;
    topMasks_.fill(0);
    bottomCounts_.fill(0);
    int estimate = 0;
    for (int p = 0; p < count_; ++p) {
        const size_t ps = static_cast<size_t>(p);
        const uint32_t bit = 1u << p;
        const uint32_t code = current_[ps];
        const int fill = Packed::Fill(code);
        fill_[ps] = fill;
        if (fill == 0) {
            top_[ps] = 0;
            run_[ps] = 0;
            mono_[ps] = 0;
            emptyMask_ |= bit;
        } else {
            const int top = Packed::Code(code, fill - 1);
            const uint32_t changes = Changes(code, fill);
            top_[ps] = top;
            // The top run ends just above the highest change.
            run_[ps] = changes == 0 ? fill : fill - 1 - (std::bit_width(changes) - 1) / 4;
            mono_[ps] = changes == 0;
            topMasks_[static_cast<size_t>(top)] |= bit;
            // Every container beyond the first with this bottom colour adds one.
            estimate += bottomCounts_[code & 0xFu]++ > 0 ? 1 : 0;
            estimate += CountChanges(changes);
        }
        if (fill < capacityAt_[ps]) roomMask_ |= bit;
        if (p > special_ && code == current_[ps - 1]) duplicateMask_ |= bit;
    }
    estimate_ = estimate;
}

bool Expander::IsBlocked(int position) const noexcept {
    return rules_ != nullptr && position < special_ && rules_->Blocked(position, extra_);
}

int Expander::GenerateMoves() noexcept {
    // While a bottle is still frozen, a pour that changes nothing but the move count still lets time pass.
    const bool filter = rules_ == nullptr || ruleMoves_ >= rules_->MaxFrozen();
    // Destinations no source may use: blocked positions and, among equal interchangeable neighbours, all
    // but the first (the one right after the source is let back in below).
    const uint32_t closed = blockedMask_ | duplicateMask_;
    int moves = 0;
    for (int j = 0; j < count_; ++j) {
        const size_t js = static_cast<size_t>(j);
        const uint32_t self = 1u << j;
        if (fill_[js] == 0 || (duplicateMask_ & self) != 0 || (blockedMask_ & self) != 0) continue;
        // The play's first tap ignores a complete container, so no pour the player can make starts there.
        if (fill_[js] == capacity_ && mono_[js] != 0) continue;
        const int offered = (narrowMask_ & self) != 0 ? 1 : run_[js];
        const size_t code = static_cast<size_t>(top_[js]);
        uint32_t targets = (emptyMask_ | topMasks_[code]) & roomMask_ & ~capRejects_[code] & ~self &
                           ~(closed & ~(duplicateMask_ & (self << 1)));
        // A whole one-colour column into an empty bottle only leads back to the same state, unless one of
        // the two bottles is permanent.
        if (filter && mono_[js] != 0 && offered == fill_[js] && (permanentMask_ & self) == 0) {
            targets &= ~(emptyMask_ & ~permanentMask_);
        }
        for (; targets != 0; targets &= targets - 1) {
            const int k = std::countr_zero(targets);
            const size_t ks = static_cast<size_t>(k);
            const int room = capacityAt_[ks] - fill_[ks];
            const size_t m = static_cast<size_t>(moves++);
            moveFrom_[m] = static_cast<uint8_t>(j);
            moveTo_[m] = static_cast<uint8_t>(k);
            moveAmount_[m] = static_cast<uint8_t>(std::min(offered, room));
        }
    }
    moveCount_ = moves;
    return moves;
}

bool Expander::CompletesDestination(int move) const noexcept {
    const size_t to = moveTo_[static_cast<size_t>(move)];
    const int amount = moveAmount_[static_cast<size_t>(move)];
    if (fill_[to] + amount != capacity_) return false;
    return fill_[to] == 0 ? amount == capacity_ : mono_[to] != 0;
}

bool Expander::IsMoveIntoEmpty(int move) const noexcept {
    return fill_[moveTo_[static_cast<size_t>(move)]] == 0;
}

bool Expander::MovesWholeSegment(int move) const noexcept {
    return moveAmount_[static_cast<size_t>(move)] == run_[moveFrom_[static_cast<size_t>(move)]];
}

void Expander::BuildChild(int move) noexcept {
    const size_t m = static_cast<size_t>(move);
    const size_t from = moveFrom_[m];
    const size_t to = moveTo_[m];
    const int amount = moveAmount_[m];
    const uint32_t code = static_cast<uint32_t>(top_[from]);
    const bool emptied = amount == fill_[from];
    child_ = current_;
    child_[from] = current_[from] & Packed::LowMask[static_cast<size_t>(fill_[from] - amount)];
    child_[to] = current_[to] | ((code * Packed::RepeatUnit[static_cast<size_t>(amount)]) << (4 * fill_[to]));
    childLost_ = false;
    childExtra_ = 0;
    if (rules_ != nullptr) {
        childLost_ = !rules_->Next(extra_, static_cast<int>(from), static_cast<int>(to), emptied,
                                   CompletesDestination(move), code, childExtra_);
    }

    // The estimate moves with the two containers alone. Units poured onto their own colour or into an
    // empty bottle add no colour change there; taking a whole top run off a mixed source removes the
    // change beneath it. A bottom colour leaves with an emptied source and arrives in an empty
    // destination.
    int estimate = estimate_;
    if (amount == run_[from] && !emptied) --estimate;
    const uint32_t leaving = emptied ? current_[from] & 0xFu : 0;
    if (leaving != 0 && bottomCounts_[leaving] >= 2) --estimate;
    if (fill_[to] == 0 && bottomCounts_[code] - (leaving == code ? 1 : 0) >= 1) ++estimate;
    childEstimate_ = estimate;

    // Only the two changed codes are out of place among the sorted interchangeable ones: the source's
    // shrank and moves down, the destination's grew and moves up.
    size_t target = to;
    if (static_cast<int>(from) >= special_) {
        const uint32_t value = child_[from];
        size_t i = from;
        while (static_cast<int>(i) > special_ && child_[i - 1] > value) {
            child_[i] = child_[i - 1];
            --i;
        }
        child_[i] = value;
        if (target >= i && target < from) ++target;
    }
    if (static_cast<int>(target) >= special_) {
        const uint32_t value = child_[target];
        size_t i = target;
        while (static_cast<int>(i) + 1 < count_ && child_[i + 1] < value) {
            child_[i] = child_[i + 1];
            ++i;
        }
        child_[i] = value;
    }
    shape_.Pack(Child(), childKey_, 0, childExtra_);
}

}  // namespace Brimwell::Solver
