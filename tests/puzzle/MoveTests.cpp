#include "puzzle/Move.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace Brimwell::Puzzle {
namespace {

TEST(Move, ComparesBothFields) {
    EXPECT_EQ(Move(3, 5), Move(3, 5));
    EXPECT_NE(Move(3, 5), Move(5, 3));
    EXPECT_NE(Move(3, 5), Move(3, 4));
    EXPECT_EQ(Move(), Move(0, 0));
}

TEST(Move, HashFoldsWith397InWrappingArithmetic) {
    EXPECT_EQ(Move(3, 5).GetHashCode(), 1186);
    EXPECT_EQ(Move(35, 34).GetHashCode(), 13925);
    EXPECT_EQ(Move(-1, 0).GetHashCode(), -397);
    EXPECT_EQ(Move(2147483647, 0).GetHashCode(), 2147483251);  // 0x7FFFFFFF * 397 wraps

    // Every move of a full board gets its own hash, so hash sets of moves do not degrade.
    std::unordered_set<std::int32_t> hashes;
    for (int from = 0; from < 24; ++from) {
        for (int to = 0; to < 24; ++to) hashes.insert(Move(from, to).GetHashCode());
    }
    EXPECT_EQ(hashes.size(), 24u * 24u);
}

TEST(Move, TextIsFromArrowTo) {
    EXPECT_EQ(Move(3, 5).ToString(), "3->5");
    EXPECT_EQ(Move(12, 0).ToString(), "12->0");
    EXPECT_EQ(Move(-1, 23).ToString(), "-1->23");
}

}  // namespace
}  // namespace Brimwell::Puzzle
