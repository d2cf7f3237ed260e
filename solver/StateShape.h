#pragma once
// The key geometry of one search: how many 64-bit words a state takes and where each canonical
// position sits in them. A key is `Words` consecutive words; position i occupies 4 x Capacity bits of
// word WordOf(i) from bit ShiftOf(i) on, and with compiled rules the last word is the rules' extra word.
// Two keys name the same search state exactly when all their words are equal.
//
// Canonical order: without rules every container is interchangeable, so the codes are sorted
// ascending (empty containers first). With rules the special containers keep fixed positions
// 0 .. Special - 1 in the rules' order, and only the rest are sorted, so a mechanic stays attached to
// the same position in every key of one search.
//
// Immutable after construction and shared freely between threads; it keeps no per-state data and the
// caller owns every array it passes.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "solver/SearchRules.h"

namespace Brimwell::Solver {

class StateShape {
public:
    // containerCount 1..24 and capacity 2..8 (the limits of a layout); `rules` may be null.
    StateShape(int containerCount, int capacity, std::shared_ptr<const SearchRules> rules);

    int ContainerCount() const noexcept { return containerCount_; }
    int Capacity() const noexcept { return capacity_; }
    int Words() const noexcept { return words_; }
    int ContainerWords() const noexcept { return containerWords_; }
    // Null when no mechanic matters; then keys have no extra word.
    const SearchRules* Rules() const noexcept { return rules_.get(); }
    const std::shared_ptr<const SearchRules>& SharedRules() const noexcept { return rules_; }
    int WordOf(int position) const noexcept { return wordOf_[static_cast<size_t>(position)]; }
    int ShiftOf(int position) const noexcept { return shiftOf_[static_cast<size_t>(position)]; }
    uint64_t ContainerMask() const noexcept { return containerMask_; }

    // Writes the key of canonical codes (and the extra word, ignored without rules) into
    // key[keyOffset .. keyOffset + Words - 1].
    void Pack(std::span<const uint32_t> sortedContainers, std::span<uint64_t> key, size_t keyOffset,
              uint64_t extra) const noexcept;
    // Reads the ContainerCount canonical codes of the key at keyOffset.
    void Unpack(std::span<const uint64_t> key, size_t keyOffset, std::span<uint32_t> containers) const noexcept;
    // The extra word of the key at keyOffset, 0 without rules.
    uint64_t Extra(std::span<const uint64_t> key, size_t keyOffset) const noexcept;
    // The canonical order of codes given in the layout's own container order.
    void Canonicalize(std::span<const uint32_t> actual, std::span<uint32_t> canonical) const noexcept;

private:
    int containerCount_;
    int capacity_;
    int words_;
    int containerWords_;
    int perWord_;
    std::shared_ptr<const SearchRules> rules_;
    std::vector<int> wordOf_;
    std::vector<int> shiftOf_;
    uint64_t containerMask_;
};

}  // namespace Brimwell::Solver
