/*
 * Checks the packed container code against small hand-worked tables and against random boards. A
 * container is one 32-bit number with four bits per unit, the bottom unit in the lowest bits, and
 * each colour is stored as its number plus one so that zero means an empty slot. The random test
 * also builds pours from the mask and repeat tables, to see how the estimate reacts to them.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "solver/Packed.h"

using namespace Brimwell::Solver;

namespace {

// Builds a code from colours listed bottom first.
uint32_t CodeOf(std::initializer_list<int> colours) {
    // For example {2, 2, 5} puts 3, 3 and 6 in slots 0 to 2, which is 0x633. At most eight colours
    // fit, and the largest is 14, stored as 15.
    uint32_t code = 0;
    int slot = 0;
    for (const int c : colours) code |= static_cast<uint32_t>(c + 1) << (4 * slot++);
    return code;
}

}  // namespace

TEST(Packed, CodeQueries) {
    struct Case {
        std::initializer_list<int> colours;
        uint32_t code;
        int fill;
        int top;
        int run;
        bool mono;
    };
    // The empty code still reports a top run of 1 and is not monochrome, so a caller must look at
    // the fill first. In the last row the 13 in slot 2 ends the run, leaving the five units above
    // it.
    const Case cases[] = {
        {{}, 0x0u, 0, 0, 1, false},
        {{2, 2, 5}, 0x633u, 3, 6, 1, false},
        {{4}, 0x5u, 1, 5, 1, true},
        {{1, 3, 3, 3}, 0x4442u, 4, 4, 3, false},
        {{0, 0, 0, 0, 0, 0, 0, 0}, 0x11111111u, 8, 1, 8, true},
        {{14, 14, 13, 14, 14, 14, 14, 14}, 0xFFFFFEFFu, 8, 15, 5, false},
    };
    for (const auto& c : cases) {
        const uint32_t code = CodeOf(c.colours);
        ASSERT_EQ(code, c.code);
        EXPECT_EQ(Packed::Fill(code), c.fill) << std::hex << code;
        if (c.fill > 0) {
            EXPECT_EQ(Packed::Code(code, c.fill - 1), c.top) << std::hex << code;
        }
        EXPECT_EQ(Packed::TopRun(code, c.fill), c.run) << std::hex << code;
        EXPECT_EQ(Packed::IsMonochrome(code, c.fill), c.mono) << std::hex << code;
    }
    // The slot wraps at 8 rather than reading outside the code.
    EXPECT_EQ(Packed::Code(0x633u, 8), 3);
    EXPECT_EQ(Packed::Code(0x633u, -8), 3);
}

TEST(Packed, SortIsUnsignedAndUsesAnEndIndex) {
    // As a signed number 0x80000001 would be negative and sort first; unsigned it belongs after
    // 0x7FFFFFFF.
    std::vector<uint32_t> values = {0x80000001u, 0x7FFFFFFFu, 5u, 0u, 3u};
    Packed::SortAscending(values, 0, 3);
    EXPECT_EQ(values, (std::vector<uint32_t>{5u, 0x7FFFFFFFu, 0x80000001u, 0u, 3u}));
    Packed::SortAscending(values, 3, 5);  // a range of two, not five from index 3
    EXPECT_EQ(values, (std::vector<uint32_t>{5u, 0x7FFFFFFFu, 0x80000001u, 0u, 3u}));
    Packed::SortAscending(values, 5);
    EXPECT_EQ(values, (std::vector<uint32_t>{0u, 3u, 5u, 0x7FFFFFFFu, 0x80000001u}));
}

TEST(Packed, GoalTest) {
    struct Case {
        std::vector<uint32_t> codes;
        bool solved;
    };
    const Case cases[] = {
        {{0, 0, 0}, true},
        {{CodeOf({2, 2}), CodeOf({5}), 0}, true},                   // partial columns are fine
        {{CodeOf({2}), CodeOf({2, 2})}, false},                     // one colour in two containers
        {{CodeOf({1, 1, 1, 1}), CodeOf({0, 0, 0, 1})}, false},      // mixed container
        {{CodeOf({14, 14}), CodeOf({0, 0}), CodeOf({7})}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Packed::IsSolved(c.codes, static_cast<int>(c.codes.size())), c.solved);
    }
}

TEST(Packed, HeuristicCountsColourChangesAndSplitColours) {
    std::array<int, 16> scratch{};
    scratch.fill(99);  // the call must clear what it is given
    const std::vector<uint32_t> codes = {CodeOf({0, 1, 0}), CodeOf({0})};
    // Two colour changes in {0, 1, 0} plus one for colour 0 lying in a second container make 3.
    // Colour 0 is counted at index 1, its code, and a leftover 99 there would spoil the count of
    // 2.
    EXPECT_EQ(Packed::Heuristic(codes, 2, scratch), 3);
    EXPECT_EQ(scratch[1], 2);
    EXPECT_EQ(Packed::Heuristic(std::vector<uint32_t>{0x633u}, 1, scratch), 1);
}

TEST(Packed, HeuristicIsZeroExactlyOnGoalsAndMovesByAtMostOnePerPour) {
    std::mt19937 random(7);
    std::array<int, 16> scratch{};
    int goals = 0;
    for (int round = 0; round < 20000; ++round) {
        const int capacity = 2 + static_cast<int>(random() % 3);
        const int count = 2 + static_cast<int>(random() % 4);
        const int colours = 1 + static_cast<int>(random() % 3);
        std::vector<uint32_t> codes(static_cast<size_t>(count));
        for (auto& code : codes) {
            const int fill = static_cast<int>(random() % static_cast<unsigned>(capacity + 1));
            for (int s = 0; s < fill; ++s) {
                code |= (1u + random() % static_cast<unsigned>(colours)) << (4 * s);
            }
        }
        const int h = Packed::Heuristic(codes, count, scratch);
        const bool solved = Packed::IsSolved(codes, count);
        EXPECT_EQ(h == 0, solved);
        goals += solved ? 1 : 0;
        // Consistency: a legal pour of the whole top run changes the estimate by at most one.
        for (int from = 0; from < count; ++from) {
            const uint32_t src = codes[static_cast<size_t>(from)];
            const int fromFill = Packed::Fill(src);
            if (fromFill == 0) continue;
            const uint32_t top = static_cast<uint32_t>(Packed::Code(src, fromFill - 1));
            for (int to = 0; to < count; ++to) {
                const uint32_t dst = codes[static_cast<size_t>(to)];
                const int toFill = Packed::Fill(dst);
                const int room = capacity - toFill;
                if (to == from || room <= 0) continue;
                if (toFill > 0 && static_cast<uint32_t>(Packed::Code(dst, toFill - 1)) != top) continue;
                const int amount = std::min(Packed::TopRun(src, fromFill), room);
                auto child = codes;
                // The mask keeps the units that stay and the product makes the new ones. Pouring
                // three units from 0x4442 onto 0x4 leaves 0x2, and 4 times 0x111 shifted up one
                // slot completes 0x4444.
                child[static_cast<size_t>(from)] = src & Packed::LowMask[static_cast<size_t>(fromFill - amount)];
                child[static_cast<size_t>(to)] = dst | ((top * Packed::RepeatUnit[static_cast<size_t>(amount)]) << (4 * toFill));
                // As the estimate is zero on goals, a change of at most one per pour means it
                // cannot exceed the number of such pours still needed.
                EXPECT_LE(std::abs(Packed::Heuristic(child, count, scratch) - h), 1);
            }
        }
    }
    // Without a goal among the random boards, the equivalence above would have been tried on
    // unsolved ones only.
    EXPECT_GT(goals, 0);
}
