/*
 * Covers the text form of a move list, in which each move is two symbols, source then destination.
 * Format and Parse are checked against fixed texts, against bad input and against each other on
 * random lists. TryParse reports failure through its result, an error text and the moves read so
 * far, while Parse throws a FormatError with the same text.
 */
#include "puzzle/SolutionCodec.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/Errors.h"
#include "tests/puzzle/ThrowsWithMessage.h"

namespace Brimwell::Puzzle {
namespace {

using Testing::ThrowsWithMessage;

TEST(SolutionCodec, WritesTwoSymbolsPerMove) {
    EXPECT_EQ(SolutionCodec::Format(std::vector<Move>{{0, 2}, {1, 0}}), "0210");
    // Indices 0 to 9 are digits and 10 to 35 are the letters A to Z, so 35 is Z, 10 is A and 23 is
    // N.
    EXPECT_EQ(SolutionCodec::Format(std::vector<Move>{{35, 10}, {23, 9}}), "ZAN9");
    EXPECT_EQ(SolutionCodec::Format(std::vector<Move>{}), "");
}

TEST(SolutionCodec, RefusesIndicesWithoutASymbol) {
    const std::string message = "Specified argument was out of the range of valid values.\nParameter name: index";
    EXPECT_TRUE(ThrowsWithMessage<ArgumentOutOfRangeError>([] { SolutionCodec::ToChar(36); }, message));
    EXPECT_TRUE(ThrowsWithMessage<ArgumentOutOfRangeError>([] { SolutionCodec::ToChar(-1); }, message));
    // The bad index is the destination of the second move, so Format has to check both ends of
    // each move.
    EXPECT_TRUE(ThrowsWithMessage<ArgumentOutOfRangeError>(
        [] { SolutionCodec::Format(std::vector<Move>{{0, 1}, {1, 36}}); }, message));
    EXPECT_EQ(SolutionCodec::ToChar(35), 'Z');
}

struct SolutionCase {
    std::string text;
    bool ok;
    std::vector<Move> moves;  // what the out list holds afterwards, also on failure
    std::string error;
};

TEST(SolutionCodec, ReadsPairsAndKeepsWhatWasReadBeforeAFailure) {
    // The even length is checked before any symbol, so "012" yields no moves at all, while "01?2"
    // keeps the first. The reported position is the start of the faulty pair: "01020?" gives 4
    // although the bad symbol is at 5. Lower-case letters are read like capitals. Some literals
    // are split in two because a hex escape would otherwise swallow the digit after it.
    const std::vector<SolutionCase> cases = {
        {"", true, {}, ""},
        {"0210", true, {{0, 2}, {1, 0}}, ""},
        {"0Z", true, {{0, 35}}, ""},
        {"az0b", true, {{10, 35}, {0, 11}}, ""},
        {"0", false, {}, "Solution text must contain an even number of characters."},
        {"012", false, {}, "Solution text must contain an even number of characters."},
        {"01?2", false, {{0, 1}}, "Solution has an unknown container symbol at position 2."},
        {"?1", false, {}, "Solution has an unknown container symbol at position 0."},
        {"01020?", false, {{0, 1}, {0, 2}}, "Solution has an unknown container symbol at position 4."},
        // Not trimmed: blanks are unknown symbols.
        {" 01 ", false, {}, "Solution has an unknown container symbol at position 0."},
        // Characters, not bytes: a two-byte letter is one character.
        {"01\xC4\xB1" "0", false, {{0, 1}}, "Solution has an unknown container symbol at position 2."},
        {"0\xC3\xA9", false, {}, "Solution has an unknown container symbol at position 0."},
        {"0\xC3\xA9\xC3\xA9" "1", false, {}, "Solution has an unknown container symbol at position 0."},
        {"\xC3\xA9\xC3\xA9" "1", false, {}, "Solution text must contain an even number of characters."},
        {"01\xFF" "0", false, {{0, 1}}, "Solution has an unknown container symbol at position 2."},
    };
    for (const auto& c : cases) {
        // Old content in both outputs shows that TryParse replaces it, on success as well as on
        // failure.
        std::vector<Move> moves = {{9, 9}, {8, 8}};
        std::string error = "stale";
        EXPECT_EQ(SolutionCodec::TryParse(c.text, moves, error), c.ok) << c.text;
        EXPECT_EQ(moves, c.moves) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        if (c.ok) {
            EXPECT_EQ(SolutionCodec::Parse(c.text), c.moves);
        } else {
            EXPECT_TRUE(ThrowsWithMessage<FormatError>([&] { SolutionCodec::Parse(c.text); }, c.error)) << c.text;
        }
    }
}

TEST(SolutionCodec, RandomSolutionsSurviveFormatAndParse) {
    // A fixed seed repeats the same run with a given standard library; lengths run from 0 to 60
    // moves.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> index(0, 35);
    for (int round = 0; round < 500; ++round) {
        std::vector<Move> moves(std::uniform_int_distribution<std::size_t>(0, 60)(random));
        // The order in which the two arguments are drawn is unspecified in C++, which does not
        // matter because any pair must survive.
        for (auto& move : moves) move = Move(index(random), index(random));
        const std::string text = SolutionCodec::Format(moves);
        ASSERT_EQ(text.size(), moves.size() * 2);
        ASSERT_EQ(SolutionCodec::Parse(text), moves) << text;
    }
}

}  // namespace
}  // namespace Brimwell::Puzzle
