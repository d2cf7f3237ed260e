#pragma once
// A stage's mechanics and the play's mechanic state compiled, once per search, into small per-position
// arrays the move generator reads in its inner loop, plus the layout of the 64-bit extra word each key
// carries for the mechanic facts that change during the search:
//
//   bits  0..7   moves made since the search started (saturated: see Next)
//   bits  8..31  unlock bits, bit 8 + p: position p was opened during the search
//   bits 32..55  defuse bits, bit 32 + p: the bomb at position p was defused during the search
//   bits 56..63  always 0
//
// Only containers whose mechanic still matters get a position (0 .. Special - 1, ascending container
// index); the rest stay interchangeable so the keys stay canonical. What the play did before the search
// (thawed, opened, defused, moves used) is folded into the arrays, so every search starts at extra 0.
// The search models frozen, locked, capped, narrow-necked, stone and bomb bottles; not the move limit,
// hidden layers or the tight flag.
//
// Immutable after construction and safe to share between threads; it copies what it needs and keeps no
// reference to the rules or the state it was built from.
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <vector>

namespace Brimwell::Puzzle {
class StageRules;
class RuleState;
}  // namespace Brimwell::Puzzle

namespace Brimwell::Solver {

class SearchRules {
public:
    static constexpr int MaskBits = 24;
    static constexpr uint32_t MaskMask = 0xFFFFFFu;
    // What callers pass as the position of a container that has none.
    static constexpr int NoPosition = std::numeric_limits<int>::max();
    // The moves field is one byte: countdowns beyond it are cut to this when compiling.
    static constexpr int MaxCountdown = 255;

    // The compiled rules, or null when `rules` is null or no container's mechanic still matters (then the
    // search runs without an extra word). A null `state` is a fresh play.
    static std::shared_ptr<const SearchRules> Create(const Puzzle::StageRules* rules, const Puzzle::RuleState* state,
                                                     int containerCount, int capacity);

    // `chosen`: the containers that get a position, in position order.
    SearchRules(std::span<const int> chosen, const Puzzle::StageRules& rules, const Puzzle::RuleState& state,
                int containerCount, int capacity);

    int Special() const noexcept { return special_; }
    int MaxFrozen() const noexcept { return maxFrozen_; }
    int MaxBomb() const noexcept { return maxBomb_; }
    uint32_t BombMask() const noexcept { return bombMask_; }

    static uint64_t Extra(uint32_t moves, uint32_t locks, uint32_t defused) noexcept {
        return static_cast<uint64_t>(moves | (locks << 8)) | (static_cast<uint64_t>(defused & MaskMask) << 32);
    }
    static uint32_t Moves(uint64_t extra) noexcept { return static_cast<uint32_t>(extra & 0xFFu); }
    static uint32_t Locks(uint64_t extra) noexcept { return static_cast<uint32_t>(extra >> 8) & MaskMask; }
    static uint32_t Defused(uint64_t extra) noexcept { return static_cast<uint32_t>(extra >> 32) & MaskMask; }

    // Frozen, or still locked under `extra`. False for a position without a mechanic.
    bool Blocked(int position, uint64_t extra) const noexcept {
        if (position < 0 || position >= special_) return false;
        const size_t p = static_cast<size_t>(position);
        if (static_cast<int>(Moves(extra)) < frozen_[p]) return true;
        return lockCode_[p] != 0 && ((extra >> (8 + position)) & 1u) == 0;
    }
    // Room of the position when empty: the layout capacity less its stones.
    int CapacityAt(int position, int capacity) const noexcept {
        return position >= 0 && position < special_ ? capacityAt_[static_cast<size_t>(position)] : capacity;
    }
    // Whether a capped position takes units of nibble `code` (colour + 1).
    bool Accepts(int position, uint32_t code) const noexcept {
        if (position < 0 || position >= special_) return true;
        const int cap = capCode_[static_cast<size_t>(position)];
        return cap == 0 || static_cast<uint32_t>(cap) == code;
    }
    bool IsNarrow(int position) const noexcept {
        return position >= 0 && position < special_ && narrow_[static_cast<size_t>(position)] != 0;
    }
    bool IsPermanent(int position) const noexcept {
        return position >= 0 && position < special_ && permanent_[static_cast<size_t>(position)] != 0;
    }
    int OriginalOf(int position) const noexcept { return original_[static_cast<size_t>(position)]; }
    int FrozenAt(int position) const noexcept { return frozen_[static_cast<size_t>(position)]; }
    int LockCodeAt(int position) const noexcept { return lockCode_[static_cast<size_t>(position)]; }
    int CapCodeAt(int position) const noexcept { return capCode_[static_cast<size_t>(position)]; }
    int BombLeftAt(int position) const noexcept { return bombLeft_[static_cast<size_t>(position)]; }
    bool IsSpecialContainer(int container) const noexcept {
        return container >= 0 && static_cast<size_t>(container) < isSpecial_.size() &&
               isSpecial_[static_cast<size_t>(container)] != 0;
    }

    // Whether some position still locked under `extra` opens with key nibble `code`, that is when a pour
    // completes a container of that colour.
    bool OpensLock(uint32_t code, uint64_t extra) const noexcept;

    // The rule step of one pour of nibble `code` between two positions (NoPosition for a container
    // without one). False when a live bomb goes off: the child is lost and `next` is 0. A pour that
    // empties or completes a bomb's bottle on its last count defuses it first, so it survives.
    bool Next(uint64_t extra, int fromPosition, int toPosition, bool sourceEmptied, bool completesDestination,
              uint32_t code, uint64_t& next) const noexcept;

    // Canonical order with the special positions fixed: canonical[p] = actual[OriginalOf(p)] for
    // p < Special, then the other containers in index order, sorted ascending among themselves.
    void Canonicalize(std::span<const uint32_t> actual, std::span<uint32_t> canonical, int count) const noexcept;

private:
    int special_ = 0;
    std::vector<int> original_;
    std::vector<int> frozen_;
    std::vector<int> lockCode_;
    std::vector<int> capCode_;
    std::vector<int> capacityAt_;
    std::vector<uint8_t> narrow_;
    std::vector<uint8_t> permanent_;
    std::vector<int> bombLeft_;
    std::vector<uint8_t> isSpecial_;
    uint32_t bombMask_ = 0;
    int maxFrozen_ = 0;
    int maxBomb_ = 0;
};

}  // namespace Brimwell::Solver
