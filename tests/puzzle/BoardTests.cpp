/*
 * Pins the behaviour of the board on small hand-written positions: queries, pours, reverting,
 * cloning, extra containers, the solved test and the move lists. Boards are made from a short text
 * and mostly compared as text again, so a failure shows the position. A pour fills in a record,
 * and Revert needs a record that still fits the board. Operations that are refused must leave the
 * contents as they were.
 */
#include "puzzle/Board.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Errors.h"
#include "puzzle/LayoutCodec.h"
#include "tests/puzzle/ThrowsWithMessage.h"

namespace Brimwell::Puzzle {
namespace {

using Testing::ThrowsWithMessage;

// Commas separate containers and each one is written from bottom to top. So "011,21," is three
// containers: 0,1,1 with a 1 on top, then 2,1, then an empty one.
Board MakeBoard(const char* text, int capacity) { return Board(LayoutCodec::Parse(text, capacity)); }

TEST(Board, CopiesTheLayout) {
    const PuzzleLayout layout(4, {{0, 1, 1}, {2, 1}, {}});
    const Board board(layout);
    EXPECT_EQ(board.Capacity(), 4);
    EXPECT_EQ(board.ContainerCount(), 3);
    // The layout must come back unchanged, including the empty container at the end.
    EXPECT_EQ(board.ToLayout(), layout);
    EXPECT_EQ(board.ToString(), "011,21,");
}

TEST(Board, AnswersPerContainerQueries) {
    // 0: [0,1,1]  1: [2,2,2,2]  2: []  3: [3]  4: [1,3,3,3]
    const Board board = MakeBoard("011,2222,,3,1333", 4);
    // The expected answers for one container. An empty one has top colour -1 and run 0, and counts
    // as neither one-coloured nor complete; complete means full and of one colour.
    struct Row {
        int container, fill, top, run;
        bool empty, full, mono, complete;
    };
    const std::vector<Row> rows = {
        {0, 3, 1, 2, false, false, false, false},
        {1, 4, 2, 4, false, true, true, true},
        {2, 0, -1, 0, true, false, false, false},
        {3, 1, 3, 1, false, false, true, false},
        {4, 4, 3, 3, false, true, false, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.container);
        EXPECT_EQ(board.GetFill(r.container), r.fill);
        EXPECT_EQ(board.GetTopColor(r.container), r.top);
        EXPECT_EQ(board.GetTopRunLength(r.container), r.run);
        EXPECT_EQ(board.IsEmpty(r.container), r.empty);
        EXPECT_EQ(board.IsFull(r.container), r.full);
        EXPECT_EQ(board.IsMonochrome(r.container), r.mono);
        EXPECT_EQ(board.IsComplete(r.container), r.complete);
    }
    EXPECT_EQ(board.GetUnit(0, 0), 0);
    EXPECT_EQ(board.GetUnit(0, 2), 1);
    EXPECT_EQ(board.GetUnit(0, 3), -1);  // at the fill
    EXPECT_EQ(board.GetUnit(2, 0), -1);
    // Slots at or above the fill read as -1, even far beyond the capacity. Just a negative slot is
    // an error, as the next test checks.
    EXPECT_EQ(board.GetUnit(0, 100), -1);
}

TEST(Board, ContainerIndexOutsideTheBoardIsAnIndexError) {
    const Board board = MakeBoard("01,", 2);
    // The board has two containers, 0 and 1, so these are the nearest bad indexes on either side.
    for (const int bad : {-1, 2}) {
        EXPECT_THROW(board.GetFill(bad), IndexError);
        EXPECT_THROW(board.GetUnit(bad, 0), IndexError);
        EXPECT_THROW(board.GetTopColor(bad), IndexError);
        EXPECT_THROW(board.GetTopRunLength(bad), IndexError);
        EXPECT_THROW(board.IsEmpty(bad), IndexError);
        EXPECT_THROW(board.IsFull(bad), IndexError);
        EXPECT_THROW(board.IsMonochrome(bad), IndexError);
        EXPECT_THROW(board.IsComplete(bad), IndexError);
    }
    EXPECT_THROW(board.GetUnit(0, -1), IndexError);
}

TEST(Board, PourMovesTheTopRunAsFarAsThereIsRoom) {
    Board board = MakeBoard("011,21", 4);
    // Filled with nines so that each field must be written by the pour to match below.
    PourRecord record(9, 9, 9, 9);
    // The top run is two 1s and container 1 has room for 4 - 2 = 2, so both move.
    ASSERT_TRUE(board.TryPour(0, 1, record));
    EXPECT_EQ(record, PourRecord(0, 1, 2, 1));
    EXPECT_EQ(board.ToString(), "0,2111");

    // Limited by room: three units on top, room for one.
    Board limited = MakeBoard("0111,221", 4);
    ASSERT_TRUE(limited.TryPour(0, 1, record));
    EXPECT_EQ(record, PourRecord(0, 1, 1, 1));
    EXPECT_EQ(limited.ToString(), "011,2211");

    // Into an empty container the whole run goes, the rest stays.
    Board toEmpty = MakeBoard("3222,", 4);
    ASSERT_TRUE(toEmpty.TryPour(0, 1, record));
    EXPECT_EQ(record, PourRecord(0, 1, 3, 2));
    EXPECT_EQ(toEmpty.ToString(), "3,222");
}

TEST(Board, IllegalPourLeavesTheBoardAndZeroesTheRecord) {
    Board board = MakeBoard("01,22,", 2);
    const std::string before = board.ToString();
    // In order: the destination is full, the source is empty, source and destination are the same,
    // the source index is negative, and the destination index is one past the end.
    for (const Move move : {Move(0, 1), Move(2, 0), Move(0, 0), Move(-1, 0), Move(0, 3)}) {
        // Starts non-zero, so the zeros expected below must come from the refused call.
        PourRecord record(5, 5, 5, 5);
        EXPECT_FALSE(board.TryPour(move.From, move.To, record)) << move.ToString();
        EXPECT_EQ(record, PourRecord(0, 0, 0, 0));
        EXPECT_EQ(board.ToString(), before);
    }
}

TEST(Board, RevertRestoresThePreviousContents) {
    Board board = MakeBoard("011,21", 4);
    // A clone is compared as well as the text, so the restored board is checked in two ways.
    const Board before = board.Clone();
    PourRecord record;
    ASSERT_TRUE(board.TryPour(0, 1, record));
    board.Revert(record);
    EXPECT_TRUE(board.ContentEquals(before));
    EXPECT_EQ(board.ToString(), "011,21");
    // Reverting again would push the source past its capacity.
    EXPECT_TRUE(ThrowsWithMessage<InvalidOperationError>(
        [&] { board.Revert(record); }, "Cannot revert 0->1 x2 (color 1): amounts do not match the board."));
}

TEST(Board, RevertRefusesRecordsThatDoNotFitAndChangesNothing) {
    // 0: [0]  1: [2,1,1,1]  2: []  3: [1,1]
    const Board start = MakeBoard("0,2111,,11", 4);
    struct Row {
        PourRecord record;
        std::string message;
    };
    // The messages show the order of the checks: containers, then amounts, then the colour on top.
    // Amounts fail when the destination holds too few units or the source has too little room, as
    // with 3->1 x3, where 2 + 3 exceeds 4. The largest int is there because adding it to a fill
    // would overflow. With 2->1 x4 the amounts fit, but the bottom unit is a 2 and not a 1.
    const std::vector<Row> rows = {
        {{-1, 1, 1, 1}, "Cannot revert -1->1 x1 (color 1): invalid containers."},
        {{0, 4, 1, 1}, "Cannot revert 0->4 x1 (color 1): invalid containers."},
        {{1, 1, 1, 1}, "Cannot revert 1->1 x1 (color 1): invalid containers."},
        {{0, 1, 0, 1}, "Cannot revert 0->1 x0 (color 1): amounts do not match the board."},
        {{0, 2, 1, 1}, "Cannot revert 0->2 x1 (color 1): amounts do not match the board."},
        {{0, 3, 3, 1}, "Cannot revert 0->3 x3 (color 1): amounts do not match the board."},
        {{3, 1, 3, 1}, "Cannot revert 3->1 x3 (color 1): amounts do not match the board."},
        {{0, 1, 2147483647, 1}, "Cannot revert 0->1 x2147483647 (color 1): amounts do not match the board."},
        {{0, 1, 2, 2}, "Cannot revert 0->1 x2 (color 2): destination top does not match."},
        {{0, 1, 4, 1}, "Cannot revert 0->1 x4 (color 1): amounts do not match the board."},
        {{2, 1, 4, 1}, "Cannot revert 2->1 x4 (color 1): destination top does not match."},
    };
    for (const auto& row : rows) {
        // Each row starts from a new clone, so one row cannot influence the next.
        Board board = start.Clone();
        EXPECT_TRUE(ThrowsWithMessage<InvalidOperationError>([&] { board.Revert(row.record); }, row.message));
        EXPECT_TRUE(board.ContentEquals(start)) << row.message;
    }
    // A record the board never produced is still taken back when it fits.
    Board board = start.Clone();
    // Takes the two 1s from container 3 back to the empty container 2.
    board.Revert(PourRecord(2, 3, 2, 1));
    EXPECT_EQ(board.ToString(), "0,2111,11,");
}

TEST(Board, CloneIsIndependent) {
    Board board = MakeBoard("011,2,", 4);
    const Board copy = board.Clone();
    PourRecord record;
    // Changing both the units and the number of containers of the original shows that the clone
    // shares neither.
    ASSERT_TRUE(board.TryPour(0, 2, record));
    board.AddEmptyContainer();
    EXPECT_EQ(copy.ToString(), "011,2,");
    EXPECT_EQ(copy.ContainerCount(), 3);
    EXPECT_FALSE(copy.ContentEquals(board));
}

TEST(Board, AddsEmptyContainersUpToTwentyFour) {
    // One short of the limit of 24, so exactly one more container can be added.
    std::vector<std::vector<int>> contents(23);
    contents[0] = {0, 1};
    Board board(PuzzleLayout(2, contents));
    // The return value is the index of the new container, which equals the count before the call.
    EXPECT_EQ(board.AddEmptyContainer(), 23);
    EXPECT_EQ(board.ContainerCount(), 24);
    EXPECT_TRUE(board.IsEmpty(23));
    EXPECT_EQ(board.GetUnit(23, 0), -1);
    EXPECT_TRUE(ThrowsWithMessage<InvalidOperationError>(
        [&] { board.AddEmptyContainer(); }, "The board already has the maximum number of containers."));
    // The refused call must not have changed the count.
    EXPECT_EQ(board.ContainerCount(), 24);

    // The new container takes pours like any other.
    PourRecord record;
    ASSERT_TRUE(board.TryPour(0, 23, record));
    // Just the single 1 on top moves; the 0 below it ends the run.
    EXPECT_EQ(record, PourRecord(0, 23, 1, 1));
}

TEST(Board, SolvedWhenEveryColourSitsAloneInOneContainer) {
    struct Row {
        const char* text;
        int capacity;
        bool solved;
    };
    // Solved means that each container in use holds one colour and no colour is in two containers.
    // A board with nothing but empty containers meets this as well.
    const std::vector<Row> rows = {
        {"11,0,,0", 2, false},   // colour 0 in two containers
        {"11,00,", 4, true},     // not full is fine
        {",,", 2, true},         // nothing to sort
        {"0,,1,2", 2, true},
        {"01,", 2, false},       // mixed container
        {"EEE,DDD", 3, true},
        {"EEE,DDE", 3, false},
    };
    for (const auto& row : rows) EXPECT_EQ(MakeBoard(row.text, row.capacity).IsSolved(), row.solved) << row.text;
}

TEST(Board, LegalMovesListSourceThenDestinationAscending) {
    // 0: [1,1] one colour  1: [0,1]  2: []  3: [1]
    const Board board = MakeBoard("11,01,,1", 3);
    // The leftover entry must be gone afterwards: the call replaces the list and does not append
    // to it.
    std::vector<Move> moves = {{7, 7}};
    board.GetLegalMoves(moves, false);
    // Of the 12 pairs of different containers, the three that start at the empty container 2 are
    // illegal. The other nine all have a 1 on top and enough room.
    const std::vector<Move> all = {{0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 2}, {1, 3}, {3, 0}, {3, 1}, {3, 2}};
    EXPECT_EQ(moves, all);

    // One-colour stacks into the empty container are left out, nothing else.
    board.GetLegalMoves(moves, true);
    // Leaves out 0->2 and 3->2. 1->2 stays, because it uncovers the 0 under the top unit.
    const std::vector<Move> productive = {{0, 1}, {0, 3}, {1, 0}, {1, 2}, {1, 3}, {3, 0}, {3, 1}};
    EXPECT_EQ(moves, productive);
}

TEST(Board, ProductiveMoveIgnoresPointlessPours) {
    struct Row {
        const char* text;
        int capacity;
        bool productive;
    };
    // In "0,1," both colours can move just into the empty container, so nothing is gained. In
    // "01,1," the 1 on top can join the other 1, which is progress.
    const std::vector<Row> rows = {
        {"11,00,", 2, false},   // only pointless moves into the empty container
        {"01,10", 2, false},    // nothing legal at all
        {"01,1,", 2, true},
        {"0,1,", 2, false},
        {"0,0", 2, true},       // merging two stacks of one colour is progress
        {"10,", 2, true},       // splitting a mixed container is productive
    };
    for (const auto& row : rows) {
        const Board board = MakeBoard(row.text, row.capacity);
        EXPECT_EQ(board.HasProductiveMove(), row.productive) << row.text;
        // The list of productive moves is built as well, so that it and HasProductiveMove cannot
        // drift apart.
        std::vector<Move> moves;
        board.GetLegalMoves(moves, true);
        EXPECT_EQ(!moves.empty(), row.productive) << row.text;
    }
}

TEST(Board, ContentEqualsComparesUnitsNotHistory) {
    // One pour turns this board into the text of b, so the two are equal afterwards although just
    // one of them has been played on.
    Board a = MakeBoard("01,1,", 3);
    const Board b = MakeBoard("0,11,", 3);
    EXPECT_FALSE(a.ContentEquals(b));
    PourRecord record;
    ASSERT_TRUE(a.TryPour(0, 1, record));
    EXPECT_TRUE(a.ContentEquals(b));
    // Same units but a different capacity: not equal.
    EXPECT_FALSE(a.ContentEquals(MakeBoard("0,11,", 4)));
    // One more empty container is enough to make a difference, although it holds no units.
    EXPECT_FALSE(a.ContentEquals(MakeBoard("0,11,,", 3)));
    EXPECT_TRUE(a.ContentEquals(a));
}

}  // namespace
}  // namespace Brimwell::Puzzle
