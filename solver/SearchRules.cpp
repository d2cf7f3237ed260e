#include "solver/SearchRules.h"

#include <algorithm>
#include <bit>

#include "solver/Packed.h"

namespace Brimwell::Solver {

bool SearchRules::OpensLock(uint32_t code, uint64_t extra) const noexcept {
    const uint32_t locks = Locks(extra);
    for (int p = 0; p < special_; ++p) {
        if (static_cast<uint32_t>(lockCode_[static_cast<size_t>(p)]) == code && ((locks >> p) & 1u) == 0) return true;
    }
    return false;
}

bool SearchRules::Next(uint64_t extra, int fromPosition, int toPosition, bool sourceEmptied,
                       bool completesDestination, uint32_t code, uint64_t& next) const noexcept {
    uint32_t locks = Locks(extra);
    if (completesDestination) {
        for (int p = 0; p < special_; ++p) {
            if (static_cast<uint32_t>(lockCode_[static_cast<size_t>(p)]) == code) locks |= 1u << p;
        }
    }
    uint32_t defused = Defused(extra);
    if (fromPosition >= 0 && fromPosition < special_ && sourceEmptied && ((bombMask_ >> fromPosition) & 1u) != 0) {
        defused |= 1u << fromPosition;
    }
    if (toPosition >= 0 && toPosition < special_ && completesDestination && ((bombMask_ >> toPosition) & 1u) != 0) {
        defused |= 1u << toPosition;
    }
    const int depth = static_cast<int>(Moves(extra)) + 1;
    const uint32_t live = bombMask_ & ~defused;
    for (uint32_t bits = live; bits != 0; bits &= bits - 1) {
        const int p = std::countr_zero(bits);
        if (depth >= bombLeft_[static_cast<size_t>(p)]) {
            next = 0;
            return false;
        }
    }
    const int limit = live != 0 ? maxBomb_ : maxFrozen_;
    next = Extra(static_cast<uint32_t>(std::min(depth, limit)), locks, defused);
    return true;
}

void SearchRules::Canonicalize(std::span<const uint32_t> actual, std::span<uint32_t> canonical,
                               int count) const noexcept {
    for (int p = 0; p < special_; ++p) {
        canonical[static_cast<size_t>(p)] = actual[static_cast<size_t>(original_[static_cast<size_t>(p)])];
    }
    int next = special_;
    for (int i = 0; i < count; ++i) {
        if (!IsSpecialContainer(i)) canonical[static_cast<size_t>(next++)] = actual[static_cast<size_t>(i)];
    }
    Packed::SortAscending(canonical, special_, count);
}

}  // namespace Brimwell::Solver
