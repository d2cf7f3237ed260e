// Seeded random walks over random boards, checked against an independent model of the rules written
// directly on unit lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "puzzle/Board.h"
#include "puzzle/LayoutCodec.h"
#include "puzzle/PourRules.h"

namespace Brimwell::Puzzle {
namespace {

using Contents = std::vector<std::vector<int>>;

// Random capacity, container count and units; few colours so that legal pours are common.
PuzzleLayout RandomLayout(std::mt19937& random) {
    // Both ends of these distributions are inclusive. The engine's sequence is fixed by the
    // standard but the distributions are not, so a seed repeats its boards with one standard
    // library and may give others with another.
    const int capacity = std::uniform_int_distribution<int>(2, 8)(random);
    const int count = std::uniform_int_distribution<int>(2, 24)(random);
    const int colors = std::uniform_int_distribution<int>(1, 15)(random);
    Contents contents(static_cast<std::size_t>(count));
    for (auto& units : contents) {
        // Zero and the full capacity are both possible, so empty and full containers turn up
        // without special cases.
        const int fill = std::uniform_int_distribution<int>(0, capacity)(random);
        for (int i = 0; i < fill; ++i) units.push_back(std::uniform_int_distribution<int>(0, colors - 1)(random));
    }
    return PuzzleLayout(capacity, contents);
}

// Reads the board through its public queries, bottom unit first, so back() is the top of a
// container in all the model code below.
Contents ContentsOf(const Board& board) {
    Contents contents(static_cast<std::size_t>(board.ContainerCount()));
    for (int c = 0; c < board.ContainerCount(); ++c) {
        auto& units = contents[static_cast<std::size_t>(c)];
        for (int slot = 0; slot < board.GetFill(c); ++slot) units.push_back(board.GetUnit(c, slot));
    }
    return contents;
}

// Counts equal units down from the top: for 0,1,1 it matches two and stops at the 0, giving 2. The
// bound is tested first, so an empty list gives 0 without back() being called.
int TopRun(const std::vector<int>& units) {
    int run = 0;
    const int fill = static_cast<int>(units.size());
    while (run < fill && units[static_cast<std::size_t>(fill - 1 - run)] == units.back()) ++run;
    return run;
}

// The plain rules restated on unit lists.
PourCheck ModelCheck(const Contents& contents, int capacity, int from, int to) {
    // The order of these checks is part of the rules, because the tests compare the failure reason
    // too. For example, -1 to -1 is an invalid container and not the same container. The range
    // check also has to come before the lists are indexed.
    const int count = static_cast<int>(contents.size());
    if (from < 0 || to < 0 || from >= count || to >= count) return PourCheck::Invalid(PourFailure::InvalidContainer);
    if (from == to) return PourCheck::Invalid(PourFailure::SameContainer);
    const auto& source = contents[static_cast<std::size_t>(from)];
    const auto& destination = contents[static_cast<std::size_t>(to)];
    if (source.empty()) return PourCheck::Invalid(PourFailure::SourceEmpty);
    // With capacity 4 and three units in the destination there is room for 1.
    const int room = capacity - static_cast<int>(destination.size());
    if (room <= 0) return PourCheck::Invalid(PourFailure::DestinationFull);
    // The test for an empty destination both allows any colour there and keeps back() from being
    // called on an empty list.
    if (!destination.empty() && destination.back() != source.back()) {
        return PourCheck::Invalid(PourFailure::ColorMismatch);
    }
    // A run of three with room for one moves 1 unit; a run of one with room for three also moves
    // 1.
    return PourCheck::Valid(std::min(TopRun(source), room), source.back());
}

// Expects indexes in range, so it is called just for pours that ModelCheck accepted.
bool ModelPointless(const Contents& contents, int capacity, int from, int to) {
    const auto& source = contents[static_cast<std::size_t>(from)];
    // all_of is true for an empty list, so emptiness must be ruled out separately.
    const bool oneColour = !source.empty() && std::ranges::all_of(source, [&](int unit) { return unit == source[0]; });
    // A complete source is one the first tap never selects.
    if (oneColour && static_cast<int>(source.size()) == capacity) return true;
    // Moving a one-colour stack into an empty container leaves the same position with two
    // containers swapped.
    return contents[static_cast<std::size_t>(to)].empty() && oneColour;
}

// Each step pours, compares with the model, reverts, and pours again, so both directions are
// checked at every position. The whole walk is then undone from the end.
TEST(BoardProperties, EveryPourRevertsToTheExactText) {
    std::mt19937 random(12345);
    std::vector<Move> moves;
    int pours = 0;
    for (int round = 0; round < 300; ++round) {
        Board board(RandomLayout(random));
        std::vector<PourRecord> history;
        std::vector<std::string> texts;
        for (int step = 0; step < 40; ++step) {
            // False keeps the pointless pours in the list, so they are walked and reverted as
            // well.
            board.GetLegalMoves(moves, false);
            if (moves.empty()) break;
            // The upper bound is inclusive, hence size minus one. The break on an empty list keeps
            // that from wrapping around.
            const Move move = moves[std::uniform_int_distribution<std::size_t>(0, moves.size() - 1)(random)];
            const std::string before = board.ToString();
            const Contents unitsBefore = ContentsOf(board);
            // Taken before the pour, because the same question would get a different answer on the
            // changed board.
            const PourCheck check = board.CheckPour(move.From, move.To);
            PourRecord record;
            ASSERT_TRUE(board.TryPour(move.From, move.To, record)) << before << " " << move.ToString();
            ASSERT_EQ(record, PourRecord(move.From, move.To, check.Amount, check.Color));

            // The pour moved exactly Amount units of Color from one top to the other.
            Contents expected = unitsBefore;
            auto& source = expected[static_cast<std::size_t>(move.From)];
            // The lists run from bottom to top, so shrinking the source drops its top Amount
            // units.
            source.resize(source.size() - static_cast<std::size_t>(record.Amount));
            expected[static_cast<std::size_t>(move.To)].insert(expected[static_cast<std::size_t>(move.To)].end(),
                                                               static_cast<std::size_t>(record.Amount), record.Color);
            ASSERT_EQ(ContentsOf(board), expected) << before << " " << record.ToString();

            // Reverting at once gives the text back; then pour again and walk on.
            board.Revert(record);
            ASSERT_EQ(board.ToString(), before) << record.ToString();
            ASSERT_TRUE(board.TryPour(move.From, move.To, record));
            // history[i] and texts[i] belong together: the pour and the text from just before it.
            history.push_back(record);
            texts.push_back(before);
            ++pours;
        }
        // Unwinding the whole walk passes through every earlier position in reverse.
        for (std::size_t i = history.size(); i-- > 0;) {
            // Records fit the board just in reverse order, so the newest must be taken back first.
            board.Revert(history[i]);
            ASSERT_EQ(board.ToString(), texts[i]);
        }
    }
    // Keeps the test from passing on walks that got stuck early. At most 300 rounds of 40 steps,
    // 12000 pours, are possible.
    EXPECT_GT(pours, 5000);
}

TEST(BoardProperties, LegalMovesMatchABruteForceOverAllPairs) {
    std::mt19937 random(777);
    std::vector<Move> moves;
    std::vector<Move> productive;
    for (int round = 0; round < 1500; ++round) {
        Board board(RandomLayout(random));
        // Walk a little so that boards with extra containers and half-done sorts are covered too.
        if (round % 3 == 0 && board.ContainerCount() < PuzzleLayout::MaxContainers) board.AddEmptyContainer();
        // The number of steps is drawn once, in the initialiser. Zero is allowed, so some boards
        // are checked as generated.
        for (int step = std::uniform_int_distribution<int>(0, 10)(random); step > 0; --step) {
            board.GetLegalMoves(moves, false);
            if (moves.empty()) break;
            const Move move = moves[std::uniform_int_distribution<std::size_t>(0, moves.size() - 1)(random)];
            PourRecord record;
            ASSERT_TRUE(board.TryPour(move.From, move.To, record));
        }

        // Taken after the walk, so the model judges the same position as the board.
        const Contents contents = ContentsOf(board);
        const int count = board.ContainerCount();
        std::vector<Move> expectedAll;
        std::vector<Move> expectedProductive;
        // Both loops go one step past each end of the board. With 24 containers that is 26 by 26,
        // or 676 pairs, including those with bad indexes.
        for (int from = -1; from <= count; ++from) {
            for (int to = -1; to <= count; ++to) {
                const PourCheck expected = ModelCheck(contents, board.Capacity(), from, to);
                ASSERT_EQ(board.CheckPour(from, to), expected) << board.ToString() << " " << from << "->" << to;
                if (!expected.IsValid()) continue;
                // Pairs are added by ascending source and then destination. The vectors are
                // compared in order, so GetLegalMoves has to list its moves in that order too.
                expectedAll.emplace_back(from, to);
                ASSERT_EQ(PourRules::IsPointless(board, from, to), ModelPointless(contents, board.Capacity(), from, to));
                if (!ModelPointless(contents, board.Capacity(), from, to)) expectedProductive.emplace_back(from, to);
            }
        }
        board.GetLegalMoves(moves, false);
        board.GetLegalMoves(productive, true);
        ASSERT_EQ(moves, expectedAll) << board.ToString();
        ASSERT_EQ(productive, expectedProductive) << board.ToString();
        // The quick yes or no answer must agree with the full list of productive moves.
        ASSERT_EQ(board.HasProductiveMove(), !expectedProductive.empty()) << board.ToString();
    }
}

// Compares IsSolved with the definition worked out on the lists: no container mixes colours and no
// colour sits in two containers. Containers need not be full, and empty ones do not count.
TEST(BoardProperties, SolvedMatchesTheDefinition) {
    std::mt19937 random(99);
    int solvedSeen = 0;
    for (int round = 0; round < 3000; ++round) {
        // Few colours and mostly one-colour containers, so that both answers occur often.
        const int capacity = std::uniform_int_distribution<int>(2, 4)(random);
        const int count = std::uniform_int_distribution<int>(1, 6)(random);
        Contents contents(static_cast<std::size_t>(count));
        for (auto& units : contents) {
            const int fill = std::uniform_int_distribution<int>(0, capacity)(random);
            const int color = std::uniform_int_distribution<int>(0, 5)(random);
            for (int i = 0; i < fill; ++i) {
                // About one unit in ten takes the next colour, which mixes some containers. The
                // remainder wraps 5 + 1 back to 0, so colours stay within 0 to 5.
                units.push_back(std::uniform_int_distribution<int>(0, 9)(random) == 0 ? (color + 1) % 6 : color);
            }
        }
        bool expected = true;
        std::vector<int> owners(15, 0);
        for (const auto& units : contents) {
            // Skipping empty containers also makes units[0] valid below.
            if (units.empty()) continue;
            if (std::ranges::any_of(units, [&](int u) { return u != units[0]; })) expected = false;
            // Counts containers by their bottom colour. The second container with the same one
            // raises its count to 2, so the board is not solved. For a mixed container the count
            // no longer matters, as the line above has already decided.
            if (++owners[static_cast<std::size_t>(units[0])] > 1) expected = false;
        }
        const Board board(PuzzleLayout(capacity, contents));
        ASSERT_EQ(board.IsSolved(), expected) << board.ToString();
        solvedSeen += expected ? 1 : 0;
    }
    // Makes sure that solved boards did occur, since a board that always answered false could
    // otherwise go unnoticed.
    EXPECT_GT(solvedSeen, 100);
}

}  // namespace
}  // namespace Brimwell::Puzzle
