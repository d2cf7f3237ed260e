/*
 * Fixes where each container code sits in a key and converts between code arrays and packed words.
 * The constructor derives the geometry once from the container count and capacity. A caller
 * starting from layout order runs Canonicalize before Pack, since Pack stores codes in the order
 * given and does not sort; Unpack returns that same canonical order, not the layout's.
 */
#include "solver/StateShape.h"

#include <algorithm>

#include "core/Errors.h"
#include "core/Text.h"
#include "solver/Packed.h"

namespace Brimwell::Solver {

StateShape::StateShape(int containerCount, int capacity, std::shared_ptr<const SearchRules> rules)
    : containerCount_(containerCount), capacity_(capacity), rules_(std::move(rules)) {
    // Checked before the division below, which a capacity of 0 would break. Capacity 8 gives 32
    // bits, the most a code can hold.
    if (capacity < 2 || capacity > 8) {
        throw ArgumentOutOfRangeError("capacity", Text::Format("Capacity {0} is outside {1}..{2}.", capacity, 2, 8));
    }
    if (containerCount < 1 || containerCount > 24) {
        throw ArgumentOutOfRangeError("containerCount",
                                      Text::Format("Container count {0} is outside 1..{1}.", containerCount, 24));
    }
    const int bits = 4 * capacity;
    const int perWord = 64 / bits;
    perWord_ = perWord;
    // Rounds up. Capacity 4 gives 16 bits and 4 codes per word, so 10 containers take 3 words.
    // Codes never straddle words: at capacity 5, three 20-bit codes leave the top 4 bits unused.
    containerWords_ = (containerCount + perWord - 1) / perWord;
    words_ = containerWords_ + (rules_ ? 1 : 0);
    wordOf_.resize(static_cast<size_t>(containerCount));
    shiftOf_.resize(static_cast<size_t>(containerCount));
    for (int i = 0; i < containerCount; ++i) {
        wordOf_[static_cast<size_t>(i)] = i / perWord;
        // The remainder of i by perWord, times the width: at capacity 5, position 5 lies in word 1
        // from bit 40.
        shiftOf_[static_cast<size_t>(i)] = (i - (i / perWord) * perWord) * bits;
    }
    containerMask_ = bits == 64 ? ~uint64_t{0} : (uint64_t{1} << bits) - 1;
}

// Unused high bits stay 0, so equal states give equal words. A code wider than its slot would
// spill into its neighbour.
void StateShape::Pack(std::span<const uint32_t> sortedContainers, std::span<uint64_t> key, size_t keyOffset,
                      uint64_t extra) const noexcept {
    uint64_t* out = key.data() + keyOffset;
    const int bits = 4 * capacity_;
    // Each word from its last position down, so the first position of the word ends in its low bits.
    for (int w = 0, first = 0; w < containerWords_; ++w, first += perWord_) {
        uint64_t word = 0;
        // The minimum stops the last word at the final container when it is only partly filled.
        for (int i = std::min(containerCount_, first + perWord_) - 1; i >= first; --i) {
            word = (word << bits) | sortedContainers[static_cast<size_t>(i)];
        }
        out[w] = word;
    }
    if (rules_) out[containerWords_] = extra;
}

void StateShape::Unpack(std::span<const uint64_t> key, size_t keyOffset,
                        std::span<uint32_t> containers) const noexcept {
    const uint64_t* in = key.data() + keyOffset;
    const int bits = 4 * capacity_;
    for (int w = 0, i = 0; w < containerWords_; ++w) {
        const int end = std::min(containerCount_, i + perWord_);
        uint64_t word = in[w];
        // The index runs on across words, while the shift brings each next code down to the low
        // bits.
        for (; i < end; ++i, word >>= bits) containers[static_cast<size_t>(i)] = static_cast<uint32_t>(word & containerMask_);
    }
}

uint64_t StateShape::Extra(std::span<const uint64_t> key, size_t keyOffset) const noexcept {
    return rules_ ? key[keyOffset + static_cast<size_t>(containerWords_)] : 0;
}

void StateShape::Canonicalize(std::span<const uint32_t> actual, std::span<uint32_t> canonical) const noexcept {
    if (rules_) {
        rules_->Canonicalize(actual, canonical, containerCount_);
        return;
    }
    // Sorting works on the copy, so the caller's layout order survives.
    std::copy_n(actual.begin(), containerCount_, canonical.begin());
    Packed::SortAscending(canonical, 0, containerCount_);
}

}  // namespace Brimwell::Solver
