#pragma once
// One container as a 32-bit code: nibble s holds colour + 1 of slot s (slot 0 at the bottom), 0 = no
// unit. Every nibble below the fill is non-zero and every nibble above it is zero, so the empty
// container is the code 0 and codes compare as plain unsigned numbers. The search never touches a
// Board: these helpers are its whole view of a container.
//
// Everything here is pure arithmetic on caller-owned values; safe from any thread.
#include <array>
#include <bit>
#include <cstdint>
#include <span>

namespace Brimwell::Puzzle {
class PuzzleLayout;
}

namespace Brimwell::Solver {

struct Packed {
    // RepeatUnit[n] * c is a column of n units with nibble c.
    static constexpr std::array<uint32_t, 9> RepeatUnit = {
        0x0u, 0x1u, 0x11u, 0x111u, 0x1111u, 0x11111u, 0x111111u, 0x1111111u, 0x11111111u};
    // LowMask[n] keeps the lowest n slots of a code.
    static constexpr std::array<uint32_t, 9> LowMask = {
        0x0u, 0xFu, 0xFFu, 0xFFFu, 0xFFFFu, 0xFFFFFu, 0xFFFFFFu, 0xFFFFFFFu, 0xFFFFFFFFu};

    // The code of one container of a layout; an empty container gives 0.
    static uint32_t FromLayout(const Puzzle::PuzzleLayout& layout, int container);

    // Number of nibbles up to and including the highest non-zero one (0 for the code 0).
    static constexpr int Fill(uint32_t code) noexcept { return (std::bit_width(code) + 3) / 4; }

    // Nibble (slot mod 8) of the code.
    static constexpr int Code(uint32_t code, int slot) noexcept {
        return static_cast<int>((code >> (4 * (static_cast<unsigned>(slot) & 7u))) & 0xFu);
    }

    // How many nibbles from slot fill - 1 downward equal the top one; 1 when fill is 1 or less.
    static int TopRun(uint32_t code, int fill) noexcept;

    // All units one colour (fill must be the code's fill).
    static constexpr bool IsMonochrome(uint32_t code, int fill) noexcept {
        return fill >= 1 && fill <= 8 && code == (code & 0xFu) * RepeatUnit[static_cast<size_t>(fill)];
    }

    // Insertion sort, ascending as unsigned values, of values[from .. end - 1]. `end` is an index, not a
    // length; nothing happens when from + 1 >= end. States hold at most 24 codes, most already in order
    // after one pour, which is where insertion sort is at its best.
    static void SortAscending(std::span<uint32_t> values, int end) noexcept { SortAscending(values, 0, end); }
    static void SortAscending(std::span<uint32_t> values, int from, int end) noexcept;

    // The goal test: every non-empty container one colour and no colour in two containers.
    static bool IsSolved(std::span<const uint32_t> containers, int count) noexcept;

    // The search estimate: colour changes inside containers plus, per colour, the containers beyond the
    // first whose bottom is that colour. 0 exactly for goal states; one pour changes it by at most 1,
    // which is what keeps weight 1 optimal. `bottomCounts` is caller scratch, cleared here.
    static int Heuristic(std::span<const uint32_t> containers, int count, std::span<int, 16> bottomCounts) noexcept;
};

}  // namespace Brimwell::Solver
