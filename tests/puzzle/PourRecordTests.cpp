/*
 * Pins the value behaviour of PourRecord: equality over all four fields, the move it yields, its
 * hash and its text.
 */
#include "puzzle/PourRecord.h"

#include <gtest/gtest.h>

namespace Brimwell::Puzzle {
namespace {

TEST(PourRecord, ComparesAllFourFields) {
    const PourRecord record(0, 1, 2, 1);
    EXPECT_EQ(record, PourRecord(0, 1, 2, 1));
    EXPECT_NE(record, PourRecord(1, 1, 2, 1));
    EXPECT_NE(record, PourRecord(0, 2, 2, 1));
    EXPECT_NE(record, PourRecord(0, 1, 3, 1));
    EXPECT_NE(record, PourRecord(0, 1, 2, 0));
    EXPECT_EQ(PourRecord(), PourRecord(0, 0, 0, 0));
}

TEST(PourRecord, GivesItsMove) {
    EXPECT_EQ(PourRecord(4, 7, 3, 2).Move(), Move(4, 7));
}

// Each step multiplies by 397, then XORs the next field. For (0, 1, 2, 1): 1, then 397 ^ 2 = 399,
// then 158403 ^ 1 = 158402. Field order therefore matters.
TEST(PourRecord, HashFoldsAllFieldsWith397) {
    EXPECT_EQ(PourRecord(0, 1, 2, 1).GetHashCode(), 158402);
    EXPECT_EQ(PourRecord(23, 22, 8, 14).GetHashCode(), 1441961555);
    EXPECT_EQ(PourRecord(-1, -1, -1, -1).GetHashCode(), 62413560);
}

TEST(PourRecord, Text) {
    EXPECT_EQ(PourRecord(0, 1, 2, 1).ToString(), "0->1 x2 (color 1)");
    EXPECT_EQ(PourRecord(12, 3, 1, 14).ToString(), "12->3 x1 (color 14)");
}

}  // namespace
}  // namespace Brimwell::Puzzle
