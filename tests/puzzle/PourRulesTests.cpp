/*
 * Checks the verdict on a single pour when no stage rules apply: which failure is reported when
 * several apply, and how many units of which colour move when none does. Boards come from short
 * layout texts in which the last symbol of a container is its top unit, and verdicts are compared
 * as whole PourCheck values. Separate tests cover pours that gain nothing and the numbers and
 * names of the failure codes.
 */
#include "puzzle/PourRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "puzzle/Board.h"
#include "puzzle/LayoutCodec.h"

namespace Brimwell::Puzzle {
namespace {

// An empty stretch between commas is an empty container, so a text that begins with a comma makes
// container 0 empty.
Board MakeBoard(const char* text, int capacity) { return Board(LayoutCodec::Parse(text, capacity)); }

struct CheckRow {
    const char* why;
    int from;
    int to;
    PourCheck expected;
};

TEST(PourRules, ChecksInOrderAndTheFirstFailureDecides) {
    // 0: []  1: [0,1,1]  2: [2,1]  3: [3,3,3,3] full  4: [2]  5: [1,1,1,1] full
    const Board board = MakeBoard(",011,21,3333,2,1111", 4);
    // The rows fix the order of the checks: index range, same container, empty source, full
    // destination, then colour. Pouring 1 into 2 finds two 1s on top and two free slots, so the
    // amount is 2. Pouring 2 into 1 moves the single 1 into the one slot left.
    const std::vector<CheckRow> rows = {
        {"negative source before anything", -1, 0, PourCheck::Invalid(PourFailure::InvalidContainer)},
        {"destination past the end", 1, 6, PourCheck::Invalid(PourFailure::InvalidContainer)},
        {"invalid even when equal", 6, 6, PourCheck::Invalid(PourFailure::InvalidContainer)},
        {"same container, even empty", 0, 0, PourCheck::Invalid(PourFailure::SameContainer)},
        {"same container, full", 3, 3, PourCheck::Invalid(PourFailure::SameContainer)},
        {"empty source before full destination", 0, 3, PourCheck::Invalid(PourFailure::SourceEmpty)},
        {"full destination before colour", 1, 3, PourCheck::Invalid(PourFailure::DestinationFull)},
        {"full destination of the same colour", 2, 5, PourCheck::Invalid(PourFailure::DestinationFull)},
        {"colour mismatch", 4, 2, PourCheck::Invalid(PourFailure::ColorMismatch)},
        {"run limited by room", 1, 2, PourCheck::Valid(2, 1)},
        {"one-unit run into the last slot", 2, 1, PourCheck::Valid(1, 1)},
        {"whole run into empty", 5, 0, PourCheck::Valid(4, 1)},
        {"single unit onto empty", 4, 0, PourCheck::Valid(1, 2)},
    };
    for (const auto& row : rows) {
        const PourCheck check = PourRules::Evaluate(board, row.from, row.to);
        EXPECT_EQ(check, row.expected) << row.why;
        // The board's own check has to agree with PourRules::Evaluate on each row.
        EXPECT_EQ(board.CheckPour(row.from, row.to), row.expected) << row.why;
        EXPECT_EQ(check.IsValid(), row.expected.Failure == PourFailure::None) << row.why;
    }
}

TEST(PourRules, FailedChecksCarryNoAmountOrColour) {
    EXPECT_EQ(PourCheck::Invalid(PourFailure::Locked), (PourCheck{PourFailure::Locked, 0, -1}));
    EXPECT_EQ(PourCheck::Valid(3, 7), (PourCheck{PourFailure::None, 3, 7}));
    EXPECT_FALSE(PourCheck::Invalid(PourFailure::Capped).IsValid());
}

TEST(PourRules, PointlessOnlyForAOneColourStackIntoAnEmptyContainer) {
    // 0: [1,1]  1: []  2: [0,1]  3: [1]
    const Board board = MakeBoard("11,,01,1", 3);
    EXPECT_TRUE(PourRules::IsPointless(board, 0, 1));
    EXPECT_TRUE(PourRules::IsPointless(board, 3, 1));
    EXPECT_FALSE(PourRules::IsPointless(board, 2, 1));  // splits a mixed container
    // Colour and room would allow this pour, but it joins two stacks, so it makes progress.
    EXPECT_FALSE(PourRules::IsPointless(board, 0, 3));  // destination not empty
    EXPECT_FALSE(PourRules::IsPointless(board, 1, 1));  // empty source is not one colour
}

TEST(PourFailure, NamesAndStableValues) {
    const std::vector<std::pair<PourFailure, std::string>> names = {
        {PourFailure::None, "None"},
        {PourFailure::InvalidContainer, "InvalidContainer"},
        {PourFailure::SameContainer, "SameContainer"},
        {PourFailure::SourceEmpty, "SourceEmpty"},
        {PourFailure::DestinationFull, "DestinationFull"},
        {PourFailure::ColorMismatch, "ColorMismatch"},
        {PourFailure::Frozen, "Frozen"},
        {PourFailure::Locked, "Locked"},
        {PourFailure::NoMovesLeft, "NoMovesLeft"},
        {PourFailure::Capped, "Capped"},
    };
    // The list position is also the expected number, so a code inserted in the middle of the enum
    // fails here.
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(static_cast<int>(names[i].first), static_cast<int>(i));
        EXPECT_EQ(ToString(names[i].first), names[i].second);
    }
    // A value without a name is written as its decimal number.
    EXPECT_EQ(ToString(static_cast<PourFailure>(42)), "42");
}

}  // namespace
}  // namespace Brimwell::Puzzle
