/*
 * Turns a chain of canonical state keys back into pours between the original containers. Canonical
 * order hides which container is which, so each step tries the legal pours on the actual
 * containers and keeps the first whose resulting key equals the next one in the chain. actual_ and
 * extra_ hold the state reached so far and advance together after each match. Legality, pour
 * amount and rule update follow the same conditions as Expander; if the two drift apart, a path
 * found by the search may match no pour here.
 */
#include "solver/PathReconstructor.h"

#include <algorithm>

#include "core/Errors.h"
#include "core/Text.h"
#include "solver/Packed.h"

namespace Brimwell::Solver {

PathReconstructor::PathReconstructor(const StateShape& shape)
    : shape_(shape),
      rules_(shape_.Rules()),
      count_(shape_.ContainerCount()),
      capacity_(shape_.Capacity()),
      actual_(static_cast<size_t>(count_)),
      scratch_(static_cast<size_t>(count_)),
      canonical_(static_cast<size_t>(count_)),
      key_(static_cast<size_t>(shape_.Words())),
      positionOf_(static_cast<size_t>(count_), -1) {
    // Inverts OriginalOf, giving each special container its canonical position. Containers left at
    // -1 are the interchangeable ones, which have no fixed position.
    if (rules_ != nullptr) {
        for (int p = 0; p < rules_->Special(); ++p) {
            const int container = rules_->OriginalOf(p);
            if (container >= 0 && container < count_) positionOf_[static_cast<size_t>(container)] = p;
        }
    }
}

// keys holds one key per state, beginning with the start state, so n keys give n - 1 moves and one
// key or none gives an empty list. The first key supplies only the extra word; its containers are
// not compared with start.
std::vector<Puzzle::Move> PathReconstructor::Reconstruct(std::span<const uint32_t> start,
                                                         std::span<const uint64_t> keys) {
    const size_t words = static_cast<size_t>(shape_.Words());
    const size_t steps = keys.size() / words;
    std::copy_n(start.begin(), count_, actual_.begin());
    extra_ = rules_ != nullptr && steps > 0 ? shape_.Extra(keys, 0) : 0;
    std::vector<Puzzle::Move> moves;
    moves.reserve(steps > 0 ? steps - 1 : 0);
    for (size_t i = 1; i < steps; ++i) {
        int from = -1, to = -1;
        uint64_t next = 0;
        if (!TryFindMove(keys.subspan(i * words, words), from, to, next)) {
            throw InvalidOperationError(Text::Format("Solver path is inconsistent at step {0}.", i));
        }
        extra_ = next;
        Apply(actual_, from, to);
        moves.emplace_back(from, to);
    }
    return moves;
}

// Several pours can give the same key, for example into either of two interchangeable empty
// containers. The first in source, then destination order is taken; the others lead to the same
// canonical state, so the rest of the path can still be followed.
bool PathReconstructor::TryFindMove(std::span<const uint64_t> target, int& from, int& to, uint64_t& next) {
    for (int f = 0; f < count_; ++f) {
        if (actual_[static_cast<size_t>(f)] == 0) continue;
        for (int t = 0; t < count_; ++t) {
            if (t == f || !IsLegal(actual_, f, t)) continue;
            uint64_t candidate = 0;
            // Must run on the containers before the pour, because it derives the amount and
            // completion from their old fills.
            const bool alive = TryNextExtra(actual_, f, t, candidate);
            std::copy(actual_.begin(), actual_.end(), scratch_.begin());
            Apply(scratch_, f, t);
            // A pour that solves the board wins even when a bomb's count runs out with it, as in the play.
            if (!alive && !Packed::IsSolved(scratch_, count_)) continue;
            shape_.Canonicalize(scratch_, canonical_);
            // The candidate's extra word is packed too, so a pour that gives the right containers
            // but the wrong rule state does not match.
            shape_.Pack(canonical_, key_, 0, candidate);
            if (KeysEqual(key_, target)) {
                from = f;
                to = t;
                next = candidate;
                return true;
            }
        }
    }
    from = -1;
    to = -1;
    return false;
}

// Expects a pour that IsLegal has accepted. Returns false when the rules report the stage lost;
// without rules the extra word stays 0 and the result is true.
bool PathReconstructor::TryNextExtra(std::span<const uint32_t> containers, int from, int to,
                                     uint64_t& next) const noexcept {
    next = 0;
    if (rules_ == nullptr) return true;
    const uint32_t source = containers[static_cast<size_t>(from)];
    const uint32_t destination = containers[static_cast<size_t>(to)];
    const int fromFill = Packed::Fill(source);
    const int toFill = Packed::Fill(destination);
    const int amount = Amount(containers, from, to);
    // With capacity 4, two units onto 0x22 complete it, but two onto 0x32 do not. Checking the old
    // units is enough, as a legal pour matches their top colour. The empty destination needs its
    // own case because IsMonochrome is false for fill 0.
    const bool completes = toFill + amount == capacity_ &&
                           (toFill == 0 ? amount == capacity_ : Packed::IsMonochrome(destination, toFill));
    const uint32_t code = static_cast<uint32_t>(Packed::Code(source, fromFill - 1));
    return rules_->Next(extra_, PositionOf(from), PositionOf(to), amount == fromFill, completes, code, next);
}

bool PathReconstructor::IsLegal(std::span<const uint32_t> containers, int from, int to) const noexcept {
    const int pf = PositionOf(from);
    const int pt = PositionOf(to);
    if (rules_ != nullptr && (rules_->Blocked(pf, extra_) || rules_->Blocked(pt, extra_))) return false;
    const uint32_t source = containers[static_cast<size_t>(from)];
    const uint32_t destination = containers[static_cast<size_t>(to)];
    // Must precede the top colour lookup below, which reads slot fromFill - 1.
    if (source == 0) return false;
    const int fromFill = Packed::Fill(source);
    // As in the search: the player's first tap never selects a complete container.
    if (fromFill == capacity_ && Packed::IsMonochrome(source, fromFill)) return false;
    const int toFill = Packed::Fill(destination);
    // Compares with this container's own room, which may be below the layout capacity. Passing
    // this test is also what makes Amount at least 1.
    if (toFill >= Room(to)) return false;
    const uint32_t code = static_cast<uint32_t>(Packed::Code(source, fromFill - 1));
    if (rules_ != nullptr && !rules_->Accepts(pt, code)) return false;
    return toFill == 0 || static_cast<uint32_t>(Packed::Code(destination, toFill - 1)) == code;
}

// A top run of 3 into a container with 2 free slots moves 2 units; a narrow source gives 1
// whatever its run.
int PathReconstructor::Amount(std::span<const uint32_t> containers, int from, int to) const noexcept {
    const uint32_t source = containers[static_cast<size_t>(from)];
    const int fromFill = Packed::Fill(source);
    const bool narrow = rules_ != nullptr && rules_->IsNarrow(PositionOf(from));
    const int run = narrow || fromFill < 2 ? 1 : Packed::TopRun(source, fromFill);
    return std::min(run, Room(to) - Packed::Fill(containers[static_cast<size_t>(to)]));
}

void PathReconstructor::Apply(std::span<uint32_t> containers, int from, int to) const noexcept {
    // The amount depends on both containers, so it is taken before either is written.
    const int amount = Amount(containers, from, to);
    const uint32_t source = containers[static_cast<size_t>(from)];
    const int fromFill = Packed::Fill(source);
    const int toFill = Packed::Fill(containers[static_cast<size_t>(to)]);
    const uint32_t code = static_cast<uint32_t>(Packed::Code(source, fromFill - 1));
    containers[static_cast<size_t>(from)] = source & Packed::LowMask[static_cast<size_t>(fromFill - amount)];
    // Slots above the fill are zero, so OR is enough to add the units. With room 4, pouring 0x2221
    // onto 0x23 moves two units and leaves 0x21 and 0x2223.
    containers[static_cast<size_t>(to)] |= (code * Packed::RepeatUnit[static_cast<size_t>(amount)]) << (4 * toFill);
}

int PathReconstructor::Room(int container) const noexcept {
    return rules_ != nullptr ? rules_->CapacityAt(PositionOf(container), capacity_) : capacity_;
}

// Ordinary containers are passed to the rules as NoPosition rather than -1, so the rule queries
// here need no separate branch for them.
int PathReconstructor::PositionOf(int container) const noexcept {
    const int p = positionOf_[static_cast<size_t>(container)];
    return p >= 0 ? p : SearchRules::NoPosition;
}

// The length comes from a alone, so b must hold at least as many words; the caller passes two keys
// of Words() words.
bool PathReconstructor::KeysEqual(std::span<const uint64_t> a, std::span<const uint64_t> b) noexcept {
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) return false;
    }
    return true;
}

}  // namespace Brimwell::Solver
