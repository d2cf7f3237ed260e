#include "solver/Expander.h"

#include <algorithm>

#include "solver/Packed.h"

namespace Brimwell::Solver {

Expander::Expander(const StateShape& shape)
    : shape_(shape),
      rules_(shape_.Rules()),
      special_(rules_ ? rules_->Special() : 0),
      count_(shape_.ContainerCount()),
      capacity_(shape_.Capacity()),
      fill_(static_cast<size_t>(count_)),
      top_(static_cast<size_t>(count_)),
      run_(static_cast<size_t>(count_)),
      mono_(static_cast<size_t>(count_)),
      current_(static_cast<size_t>(count_)),
      child_(static_cast<size_t>(count_)),
      childKey_(static_cast<size_t>(shape_.Words())),
      moveFrom_(static_cast<size_t>(count_ * count_)),
      moveTo_(static_cast<size_t>(count_ * count_)),
      moveAmount_(static_cast<size_t>(count_ * count_)) {}

void Expander::Load(std::span<const uint64_t> arena, size_t offset) noexcept {
    shape_.Unpack(arena, offset, current_);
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
}

void Expander::Analyse() noexcept {
    for (size_t p = 0; p < static_cast<size_t>(count_); ++p) {
        const uint32_t code = current_[p];
        const int fill = Packed::Fill(code);
        fill_[p] = fill;
        top_[p] = fill > 0 ? Packed::Code(code, fill - 1) : 0;
        run_[p] = fill > 0 ? Packed::TopRun(code, fill) : 0;
        mono_[p] = fill > 0 && run_[p] == fill;
    }
}

bool Expander::IsBlocked(int position) const noexcept {
    return rules_ != nullptr && position < special_ && rules_->Blocked(position, extra_);
}

int Expander::GenerateMoves() noexcept {
    // While a bottle is still frozen, a pour that changes nothing but the move count still lets time pass.
    const bool filter = rules_ == nullptr || ruleMoves_ >= rules_->MaxFrozen();
    int moves = 0;
    for (int j = 0; j < count_; ++j) {
        const size_t js = static_cast<size_t>(j);
        if (fill_[js] == 0) continue;
        if (j > special_ && current_[js] == current_[js - 1]) continue;
        // The play's first tap ignores a complete container, so no pour the player can make starts there.
        if (fill_[js] == capacity_ && mono_[js] != 0) continue;
        int offered = run_[js];
        if (j < special_) {
            if (IsBlocked(j)) continue;
            if (rules_->IsNarrow(j)) offered = 1;
        }
        const uint32_t code = static_cast<uint32_t>(top_[js]);
        const bool wholeColumn = mono_[js] != 0 && offered == fill_[js];
        for (int k = 0; k < count_; ++k) {
            if (k == j) continue;
            const size_t ks = static_cast<size_t>(k);
            if (k < special_ && (IsBlocked(k) || !rules_->Accepts(k, code))) continue;
            const int room = (k < special_ ? rules_->CapacityAt(k, capacity_) : capacity_) - fill_[ks];
            if (room <= 0) continue;
            if (fill_[ks] > 0 && top_[ks] != top_[js]) continue;
            if (fill_[ks] == 0 && filter && wholeColumn) {
                const bool keep = rules_ != nullptr && (rules_->IsPermanent(j) || rules_->IsPermanent(k));
                if (!keep) continue;
            }
            if (k > special_ && k != j + 1 && current_[ks] == current_[ks - 1]) continue;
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
    std::copy(current_.begin(), current_.end(), child_.begin());
    child_[from] = current_[from] & Packed::LowMask[static_cast<size_t>(fill_[from] - amount)];
    child_[to] = current_[to] | ((code * Packed::RepeatUnit[static_cast<size_t>(amount)]) << (4 * fill_[to]));
    childLost_ = false;
    childExtra_ = 0;
    if (rules_ != nullptr) {
        childLost_ = !rules_->Next(extra_, static_cast<int>(from), static_cast<int>(to), amount == fill_[from],
                                   CompletesDestination(move), code, childExtra_);
    }
    Packed::SortAscending(child_, special_, count_);
    shape_.Pack(child_, childKey_, 0, childExtra_);
}

}  // namespace Brimwell::Solver
