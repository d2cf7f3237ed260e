/*
 * Pins down how StateShape lays out container codes in a key of 64-bit words when no rules are
 * attached. A code holds four bits for each slot of capacity, and a container is never split
 * across two words. Canonicalize sorts the codes, Pack writes them into a buffer at a word offset,
 * and Unpack reads them back from the same offset. Equal positions must end as equal words, so
 * leftover bits have to be zero.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "core/Errors.h"
#include "solver/StateShape.h"

using namespace Brimwell;
using namespace Brimwell::Solver;

TEST(StateShape, GeometryPerCapacity) {
    struct Case {
        int capacity;
        int perWord;
        int words24;
    };
    // Capacity 5 needs 20 bits, so three containers fit in a word and 24 of them take 8 words.
    // Capacity 6 needs 24 bits, so only two fit and 12 words are needed.
    const Case cases[] = {{2, 8, 3}, {3, 5, 5}, {4, 4, 6}, {5, 3, 8}, {6, 2, 12}, {7, 2, 12}, {8, 2, 12}};
    for (const auto& c : cases) {
        const StateShape shape(24, c.capacity, nullptr);
        EXPECT_EQ(shape.Words(), c.words24) << c.capacity;
        EXPECT_EQ(shape.ContainerWords(), c.words24);
        EXPECT_EQ(shape.WordOf(c.perWord), 1);
        EXPECT_EQ(shape.ShiftOf(c.perWord - 1), (c.perWord - 1) * 4 * c.capacity);
        EXPECT_EQ(shape.ShiftOf(c.perWord), 0);
    }
    EXPECT_EQ(StateShape(24, 8, nullptr).ContainerMask(), 0xFFFFFFFFull);
    EXPECT_EQ(StateShape(1, 2, nullptr).Words(), 1);
    EXPECT_THROW(StateShape(0, 4, nullptr), ArgumentOutOfRangeError);
    EXPECT_THROW(StateShape(25, 4, nullptr), ArgumentOutOfRangeError);
    EXPECT_THROW(StateShape(4, 9, nullptr), ArgumentOutOfRangeError);
}

TEST(StateShape, PackUnpackRoundTripAndUnusedBitsStayZero) {
    std::mt19937 random(11);
    for (int capacity = 2; capacity <= 8; ++capacity) {
        for (int count = 1; count <= 24; count += 5) {
            const StateShape shape(count, capacity, nullptr);
            std::vector<uint32_t> codes(static_cast<size_t>(count));
            for (auto& code : codes) {
                const int fill = static_cast<int>(random() % static_cast<unsigned>(capacity + 1));
                code = 0;
                // Nibbles run from 1 to 15 and fill from the low end without gaps, because zero
                // marks an empty slot.
                for (int s = 0; s < fill; ++s) code |= (1u + random() % 15u) << (4 * s);
            }
            // One guard word of all ones sits on each side, so a Pack that writes outside its
            // range is noticed.
            std::vector<uint64_t> key(static_cast<size_t>(shape.Words()) + 2, ~uint64_t{0});
            shape.Pack(codes, key, 1, 12345);  // the extra word is ignored without rules
            EXPECT_EQ(key[0], ~uint64_t{0});
            EXPECT_EQ(key.back(), ~uint64_t{0});
            std::vector<uint32_t> back(static_cast<size_t>(count));
            shape.Unpack(key, 1, back);
            EXPECT_EQ(back, codes);
            EXPECT_EQ(shape.Extra(key, 1), 0u);
            const int perWord = 64 / (4 * capacity);
            const int usedBits = perWord * 4 * capacity;
            // At capacity 3 five containers use 60 bits, and the top four must be zero.
            if (usedBits < 64) {
                for (int w = 0; w < shape.Words(); ++w) {
                    EXPECT_EQ(key[static_cast<size_t>(w) + 1] >> usedBits, 0u) << capacity;
                }
            }
        }
    }
}

TEST(StateShape, EmptyLayoutPacksToZeroAndOrderDoesNotMatterWithoutRules) {
    const StateShape shape(5, 4, nullptr);
    std::vector<uint32_t> empty(5, 0), canonical(5);
    // The buffer starts at 7, so zeros prove that Pack overwrites old contents.
    std::vector<uint64_t> key(static_cast<size_t>(shape.Words()), 7);
    shape.Canonicalize(empty, canonical);
    shape.Pack(canonical, key, 0, 0);
    for (const auto word : key) EXPECT_EQ(word, 0u);

    const std::vector<uint32_t> a = {0x1122u, 0, 0x2211u, 0x80000000u, 0x1u};
    const std::vector<uint32_t> b = {0x80000000u, 0x2211u, 0x1u, 0, 0x1122u};
    std::vector<uint32_t> ca(5), cb(5);
    shape.Canonicalize(a, ca);
    shape.Canonicalize(b, cb);
    EXPECT_EQ(ca, cb);
    // The order is unsigned: a signed comparison would put 0x80000000 first.
    EXPECT_EQ(ca, (std::vector<uint32_t>{0, 0x1u, 0x1122u, 0x2211u, 0x80000000u}));
}
