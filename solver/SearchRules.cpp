/*
 * Turns the containers whose mechanic still matters into fixed positions with their own small
 * arrays, then computes how those mechanics change with each pour. Create picks the containers and
 * the constructor fills the arrays; nothing writes to them afterwards. Everything that changes
 * during a search travels in the extra word, which Next reads from the parent state and rebuilds
 * for the child. Canonicalize puts the container codes into the same position order, so bit p of a
 * mask and entry p of an array speak of the same container.
 */
#include "solver/SearchRules.h"

#include <algorithm>
#include <bit>

#include "puzzle/RuleState.h"
#include "puzzle/StageRules.h"
#include "solver/Packed.h"

namespace Brimwell::Solver {

// A position without a lock holds code 0, which no real nibble (colour + 1) equals, so it needs no
// separate test.
bool SearchRules::OpensLock(uint32_t code, uint64_t extra) const noexcept {
    const uint32_t locks = Locks(extra);
    for (int p = 0; p < special_; ++p) {
        if (static_cast<uint32_t>(lockCode_[static_cast<size_t>(p)]) == code && ((locks >> p) & 1u) == 0) return true;
    }
    return false;
}

// Locks and defusals are worked out before the countdown test, so the pour that settles a bomb on
// its last count counts in time.
bool SearchRules::Next(uint64_t extra, int fromPosition, int toPosition, bool sourceEmptied,
                       bool completesDestination, uint32_t code, uint64_t& next) const noexcept {
    uint32_t locks = Locks(extra);
    if (completesDestination) {
        for (int p = 0; p < special_; ++p) {
            if (static_cast<uint32_t>(lockCode_[static_cast<size_t>(p)]) == code) locks |= 1u << p;
        }
    }
    uint32_t defused = Defused(extra);
    // The range test must come before the shift: NoPosition is the largest int, and shifting by it
    // would be undefined.
    if (fromPosition >= 0 && fromPosition < special_ && sourceEmptied && ((bombMask_ >> fromPosition) & 1u) != 0) {
        defused |= 1u << fromPosition;
    }
    if (toPosition >= 0 && toPosition < special_ && completesDestination && ((bombMask_ >> toPosition) & 1u) != 0) {
        defused |= 1u << toPosition;
    }
    // The count includes this pour. With 3 moves left on a bomb, depths 1 and 2 pass, and the
    // third pour loses unless that bomb is defused by then.
    const int depth = static_cast<int>(Moves(extra)) + 1;
    const uint32_t live = bombMask_ & ~defused;
    for (uint32_t bits = live; bits != 0; bits &= bits - 1) {
        const int p = std::countr_zero(bits);
        if (depth >= bombLeft_[static_cast<size_t>(p)]) {
            next = 0;
            return false;
        }
    }
    // With no live bomb, the move count matters only until the last thaw, so it stops there and
    // states differing only in later moves share a key. If the longest freeze is 2, depths 2, 3
    // and 9 all store 2. While a bomb is live the exact depth is kept, as it is still below that
    // bomb's count.
    const int limit = live != 0 ? maxBomb_ : maxFrozen_;
    next = Extra(static_cast<uint32_t>(std::min(depth, limit)), locks, defused);
    return true;
}

// The two spans must not overlap, because special codes are written before the rest are read. With
// 5 containers and specials 1 and 3, positions 0 and 1 take those two, and containers 0, 2 and 4
// are sorted into positions 2 to 4.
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


namespace Brimwell::Solver {

std::shared_ptr<const SearchRules> SearchRules::Create(const Puzzle::StageRules* rules, const Puzzle::RuleState* state,
                                                       int containerCount, int capacity) {
    if (rules == nullptr || rules->SpecialContainers().empty()) return nullptr;
    const Puzzle::RuleState fresh;
    const Puzzle::RuleState& s = state != nullptr ? *state : fresh;
    std::vector<int> chosen;
    for (const int c : rules->SpecialContainers()) {
        // Each mask in the extra word has 24 bits, so higher indices get no position.
        if (c < 0 || c >= containerCount || c >= MaskBits) continue;
        if (s.Blocked(*rules, c) != Puzzle::PourFailure::None || rules->IsPermanent(c) ||
            s.BombMovesLeft(*rules, c) > 0) {
            chosen.push_back(c);
        }
    }
    if (chosen.empty()) return nullptr;
    return std::make_shared<const SearchRules>(chosen, *rules, s, containerCount, capacity);
}

SearchRules::SearchRules(std::span<const int> chosen, const Puzzle::StageRules& rules, const Puzzle::RuleState& state,
                         int containerCount, int capacity)
    : special_(static_cast<int>(chosen.size())),
      original_(chosen.begin(), chosen.end()),
      frozen_(chosen.size()),
      lockCode_(chosen.size()),
      capCode_(chosen.size()),
      capacityAt_(chosen.size()),
      narrow_(chosen.size()),
      permanent_(chosen.size()),
      bombLeft_(chosen.size()),
      isSpecial_(static_cast<size_t>(std::max(containerCount, 0))) {
    for (size_t p = 0; p < chosen.size(); ++p) {
        const int c = chosen[p];
        if (c >= 0 && c < containerCount) isSpecial_[static_cast<size_t>(c)] = 1;
        // The moves field is one byte. A countdown lengthened past it by granted moves is cut to 255, so
        // the search plans as if the bomb went off sooner: never a plan that explodes in play. A frozen
        // count past it (no stage stores one) stays frozen for the whole search.
        const int frozenLeft = state.FrozenMovesLeft(rules, c);
        frozen_[p] = std::min(frozenLeft, MaxCountdown + 1);
        // A lock the play has already opened compiles to 0, the same as no lock.
        lockCode_[p] = state.IsLocked(rules, c) ? rules.LockColor(c) + 1 : 0;
        capCode_[p] = rules.IsCapped(c) ? rules.CapColor(c) + 1 : 0;
        capacityAt_[p] = capacity - rules.Stones(c);
        narrow_[p] = rules.IsNarrow(c) ? 1 : 0;
        bombLeft_[p] = std::min(state.BombMovesLeft(rules, c), MaxCountdown);
        // A running bomb makes its position permanent for the whole search, even after a pour
        // defuses it.
        permanent_[p] = rules.IsPermanent(c) || bombLeft_[p] > 0 ? 1 : 0;
        if (bombLeft_[p] > 0) bombMask_ |= 1u << p;
        // Next may store this value in the one-byte moves field, hence the cut to 255. A frozen
        // count of 256 still blocks then, since 255 is below it.
        maxFrozen_ = std::max(maxFrozen_, std::min(frozen_[p], MaxCountdown));
        maxBomb_ = std::max(maxBomb_, bombLeft_[p]);
    }
}

}  // namespace Brimwell::Solver
