/*
 * Converts layout containers to packed codes and provides the run, sort, goal and estimate
 * arithmetic on them. Colours are stored as colour + 1, so a zero nibble can mark the end of a
 * column, and the other functions find each container's height from the code alone.
 */
#include "solver/Packed.h"

#include "puzzle/PuzzleLayout.h"

namespace Brimwell::Solver {

// Colours 2, 0 from the bottom up give 0x13. A colour must be at most 14, or colour + 1 would
// spill into the next slot's nibble.
uint32_t Packed::FromLayout(const Puzzle::PuzzleLayout& layout, int container) {
    uint32_t code = 0;
    const int fill = layout.GetFill(container);
    for (int slot = 0; slot < fill; ++slot) {
        code |= static_cast<uint32_t>(layout.GetUnit(container, slot) + 1) << (4 * slot);
    }
    return code;
}

int Packed::TopRun(uint32_t code, int fill) noexcept {
    if (fill <= 1) return 1;
    const int top = Code(code, fill - 1);
    int run = 1;
    for (int slot = fill - 2; slot >= 0 && Code(code, slot) == top; --slot) ++run;
    return run;
}

void Packed::SortAscending(std::span<uint32_t> values, int from, int end) noexcept {
    for (int i = from + 1; i < end; ++i) {
        const uint32_t value = values[static_cast<size_t>(i)];
        int j = i - 1;
        // The strict comparison stops at an equal value, so duplicates are not shifted past each
        // other.
        while (j >= from && values[static_cast<size_t>(j)] > value) {
            values[static_cast<size_t>(j + 1)] = values[static_cast<size_t>(j)];
            --j;
        }
        values[static_cast<size_t>(j + 1)] = value;
    }
}

bool Packed::IsSolved(std::span<const uint32_t> containers, int count) noexcept {
    uint32_t seen = 0;
    for (int i = 0; i < count; ++i) {
        const uint32_t code = containers[static_cast<size_t>(i)];
        if (code == 0) continue;
        if (!IsMonochrome(code, Fill(code))) return false;
        // The container is known to be one colour here, so its bottom nibble stands for all of it.
        const uint32_t bit = 1u << (code & 0xFu);
        if ((seen & bit) != 0) return false;
        seen |= bit;
    }
    return true;
}

// Codes 0x121 and 0x1 give 3: two colour changes in the first, plus one because both have bottom
// nibble 1.
int Packed::Heuristic(std::span<const uint32_t> containers, int count, std::span<int, 16> bottomCounts) noexcept {
    for (int& c : bottomCounts) c = 0;
    int estimate = 0;
    for (int i = 0; i < count; ++i) {
        const uint32_t code = containers[static_cast<size_t>(i)];
        if (code == 0) continue;
        ++bottomCounts[code & 0xFu];
        // The code is non-zero here, so fill is at least 1 and the mask index fill - 1 stays
        // valid.
        const int fill = Fill(code);
        // Nibble s of `diff` is non-zero exactly when slots s and s + 1 differ.
        const uint32_t diff = (code ^ (code >> 4)) & LowMask[static_cast<size_t>(fill - 1)];
        for (uint32_t d = diff; d != 0; d >>= 4) {
            if ((d & 0xFu) != 0) ++estimate;
        }
    }
    for (size_t nibble = 1; nibble < bottomCounts.size(); ++nibble) {
        if (bottomCounts[nibble] > 1) estimate += bottomCounts[nibble] - 1;
    }
    return estimate;
}

}  // namespace Brimwell::Solver
