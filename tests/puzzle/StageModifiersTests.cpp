/*
 * Checks the text form of the stage modifiers and their way into rules and back. TryParse turns
 * the texts into rules or an error message, Parse throws a FormatError with that same message, and
 * ToModifiers writes rules out as texts again. Parsing has two stages: all texts are read first,
 * which covers syntax, repeated containers and the fixed neck value, and ranges are tested
 * afterwards. Much of the error table pins that order, and the later tests check that a write
 * followed by a read loses nothing.
 */
#include "puzzle/StageModifiers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Errors.h"
#include "puzzle/DeterministicRandom.h"
#include "puzzle/StageRules.h"

using Brimwell::FormatError;
using Brimwell::Puzzle::DeterministicRandom;
using Brimwell::Puzzle::StageModifiers;
using Brimwell::Puzzle::StageRules;

namespace {

// Builds modifiers within an expression, so a table row can name just the fields it sets. The
// parameter is a plain function pointer, so the lambdas passed in cannot capture anything.
StageModifiers With(void (*set)(StageModifiers&)) {
    StageModifiers m;
    set(m);
    return m;
}

// text is the exact expected output; where it is "none", the test also requires IsEmpty to be
// true.
struct TextCase {
    StageModifiers modifiers;
    const char* text;
};

TEST(StageModifiers, TextListsTheMechanicsInFieldOrder) {
    // Each mechanic names a different container, so two swapped fields would show in the text of
    // the last case.
    StageModifiers all;
    all.hidden = "0:2";
    all.frozen = "1:3";
    all.locked = "2:0";
    all.capped = "3:4";
    all.necks = "4:1";
    all.stones = "5:2";
    all.bombs = "6:12";
    all.moveLimit = 40;
    all.tight = true;
    const std::vector<TextCase> cases = {
        {StageModifiers(), "none"},
        {With([](StageModifiers& m) { m.moveLimit = -3; }), "none"},
        {With([](StageModifiers& m) { m.frozen = "2:3,5:1"; }), "frozen [2:3,5:1]"},
        {With([](StageModifiers& m) { m.moveLimit = 25; }), "limit 25"},
        {With([](StageModifiers& m) { m.tight = true; }), "tight"},
        {With([](StageModifiers& m) {
             // The fields are set in another order than they are printed: hidden comes first in
             // the text although bombs is assigned first.
             m.bombs = "3:12";
             m.hidden = "0:2";
             m.moveLimit = 40;
             m.tight = true;
         }),
         "hidden [0:2] bombs [3:12] limit 40 tight"},
        {all, "hidden [0:2] frozen [1:3] locked [2:0] capped [3:4] necks [4:1] stones [5:2] bombs [6:12] limit 40 tight"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.modifiers.ToString(), c.text);
        // Ties the two answers together, so a limit of -3 must count as empty as well as print
        // "none".
        EXPECT_EQ(c.modifiers.IsEmpty(), std::string(c.text) == "none") << c.text;
    }
}

TEST(StageModifiers, CloneIsAnEqualIndependentCopy) {
    StageModifiers m;
    m.stones = "1:2";
    m.moveLimit = 9;
    StageModifiers copy = m.Clone();
    EXPECT_EQ(copy, m);
    copy.stones = "2:2";
    EXPECT_EQ(m.stones, "1:2");
}

// error holds the whole expected message, and as a std::string it can be joined from a shared
// prefix and a parameter name.
struct ParseErrorCase {
    StageModifiers modifiers;
    int containerCount;
    std::string error;
};

TEST(StageRulesTryParse, ReportsEachMalformedModifierWithItsExactText) {
    const std::string outOfRange = "Specified argument was out of the range of valid values.\nParameter name: ";
    // Bounds in the messages follow the count, so 6 containers give 0..5. The comma in "1:1,000"
    // splits it into "1:1" and "000", and the second part fails. Repeats are found by number, not
    // spelling, so 01 repeats 1. 2147483648 is one more than a 32-bit int can hold. The length 14
    // given for the damaged bombs text keeps its final zero byte, which would be lost if the
    // literal were read as a C string.
    const std::vector<ParseErrorCase> cases = {
        {With([](StageModifiers& m) { m.necks = "3:2"; }), 6,
         "necks: container 3 has 2; a narrow neck is written as container:1."},
        {With([](StageModifiers& m) { m.necks = "3:1,3:1"; }), 6, "necks: container 3 is listed twice."},
        {With([](StageModifiers& m) { m.frozen = "1:2,,4:1"; }), 6, "frozen: '' is not container:value."},
        {With([](StageModifiers& m) { m.locked = "1:a"; }), 6, "locked: '1:a' is not container:value."},
        {With([](StageModifiers& m) { m.stones = "9:2"; }), 6, "stones: container 9 is outside 0..5."},
        {With([](StageModifiers& m) { m.hidden = "0:8"; }), 6, "hidden: value 8 for container 0 is outside 1..7."},
        // Nothing is trimmed and only plain digits are numbers.
        {With([](StageModifiers& m) { m.capped = "2: 3"; }), 6, "capped: '2: 3' is not container:value."},
        {With([](StageModifiers& m) { m.capped = " 2:3"; }), 6, "capped: ' 2:3' is not container:value."},
        {With([](StageModifiers& m) { m.bombs = "2:3,"; }), 6, "bombs: '' is not container:value."},
        {With([](StageModifiers& m) { m.bombs = "1:2:3"; }), 6, "bombs: '1:2:3' is not container:value."},
        {With([](StageModifiers& m) { m.bombs = "4"; }), 6, "bombs: '4' is not container:value."},
        {With([](StageModifiers& m) { m.bombs = ":4"; }), 6, "bombs: ':4' is not container:value."},
        {With([](StageModifiers& m) { m.frozen = "-1:2"; }), 6, "frozen: '-1:2' is not container:value."},
        {With([](StageModifiers& m) { m.frozen = "+1:2"; }), 6, "frozen: '+1:2' is not container:value."},
        {With([](StageModifiers& m) { m.frozen = "1:1,000"; }), 6, "frozen: '000' is not container:value."},
        {With([](StageModifiers& m) { m.frozen = "1:2147483648"; }), 6, "frozen: '1:2147483648' is not container:value."},
        {With([](StageModifiers& m) { m.frozen = "1:\xD9\xA3"; }), 6, "frozen: '1:\xD9\xA3' is not container:value."},
        {With([](StageModifiers& m) { m.stones = "1:1,01:2"; }), 6, "stones: container 1 is listed twice."},
        // A control character in a damaged text is shown escaped, so it cannot cut or forge a log line.
        {With([](StageModifiers& m) { m.bombs = std::string("1:2\n[Save] ok\0", 14); }), 6,
         "bombs: '1:2\\n[Save] ok\\x00' is not container:value."},
        // Every text is read before any range is tested.
        {With([](StageModifiers& m) {
             // 99 is beyond the frozen limit of 15, yet the message is about bombs, the last text
             // to be read.
             m.frozen = "0:99";
             m.bombs = "x";
         }),
         6, "bombs: 'x' is not container:value."},
        {With([](StageModifiers& m) {
             // necks is read before frozen, and its value is checked during reading, so the 2 is
             // reported ahead of the malformed frozen text.
             m.frozen = "1:x";
             m.necks = "0:2";
         }),
         6, "necks: container 0 has 2; a narrow neck is written as container:1."},
        {With([](StageModifiers& m) {
             // Both texts can be read, so the ranges decide. Both values are too high, and frozen
             // is tested before bombs.
             m.bombs = "0:99";
             m.frozen = "0:99";
         }),
         6, "frozen: value 99 for container 0 is outside 1..15."},
        // The texts are read necks, frozen, locked, hidden, capped, stones, bombs: not in field order.
        {With([](StageModifiers& m) {
             // necks is left empty, and an empty text simply lists no pairs, so frozen is the
             // first text that can fail.
             m.hidden = "h";
             m.locked = "l";
             m.capped = "c";
             m.stones = "s";
             m.bombs = "b";
             m.frozen = "f";
         }),
         6, "frozen: 'f' is not container:value."},
        {With([](StageModifiers& m) {
             // With frozen empty too, locked is next, ahead of hidden although hidden is the
             // earlier field.
             m.hidden = "h";
             m.locked = "l";
         }),
         6, "locked: 'l' is not container:value."},
        {With([](StageModifiers& m) {
             m.bombs = "b";
             m.stones = "s";
             m.capped = "c";
         }),
         6, "capped: 'c' is not container:value."},
        {With([](StageModifiers& m) {
             // tight is what brings the -1 to the range check: a negative limit on its own counts
             // as no mechanic and parses without error.
             m.moveLimit = -1;
             m.tight = true;
         }),
         6, outOfRange + "moveLimit"},
        // A negative count is a false answer on both paths, never an exception.
        {StageModifiers(), -1, outOfRange + "containerCount"},
        {With([](StageModifiers& m) { m.frozen = "0:1"; }), -1, outOfRange + "containerCount"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.modifiers.ToString());
        // Starts as real rules for two containers, so the comparison with None below shows that a
        // failed parse overwrites the output instead of leaving it alone.
        std::shared_ptr<const StageRules> rules = StageRules::Create(2);
        std::string error;
        EXPECT_FALSE(StageRules::TryParse(c.modifiers, c.containerCount, rules, error));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(rules, StageRules::None());
        try {
            StageRules::Parse(c.modifiers, c.containerCount);
            // ADD_FAILURE lets the remaining rows run, where FAIL would end the test here.
            ADD_FAILURE() << "Parse raised nothing";
        } catch (const FormatError& e) {
            EXPECT_EQ(e.what(), c.error);
        }
    }
}

TEST(StageRulesTryParse, ModifiersWithoutMechanicsGiveNeutralRulesForTheCount) {
    std::shared_ptr<const StageRules> rules;
    // Old text in error shows that a successful parse clears it.
    std::string error = "stale";
    ASSERT_TRUE(StageRules::TryParse(StageModifiers(), 5, rules, error));
    EXPECT_EQ(error, "");
    EXPECT_EQ(rules->ContainerCount(), 5);
    EXPECT_FALSE(rules->HasPourRules());
    EXPECT_EQ(rules->ToString(), "none");

    // TryParse also takes a pointer, and null stands for no mechanics; the container count is
    // still carried into the rules.
    ASSERT_TRUE(StageRules::TryParse(nullptr, 3, rules, error));
    EXPECT_EQ(rules->ContainerCount(), 3);
    // Zero containers without a mechanic give the shared None object itself, which is why pointers
    // are compared.
    ASSERT_TRUE(StageRules::TryParse(StageModifiers(), 0, rules, error));
    EXPECT_EQ(rules, StageRules::None());
    // A negative limit alone is no mechanic at all.
    ASSERT_TRUE(StageRules::TryParse(With([](StageModifiers& m) { m.moveLimit = -4; }), 2, rules, error));
    EXPECT_FALSE(rules->HasMoveLimit());
}

TEST(StageRulesTryParse, MoveLimitAloneGivesNoSpecialContainer) {
    // The limit applies to the stage as a whole, so it shows in the query and the text but marks
    // no container.
    const auto rules = StageRules::Parse(With([](StageModifiers& m) { m.moveLimit = 25; }), 4);
    EXPECT_EQ(rules->MoveLimit(), 25);
    EXPECT_TRUE(rules->SpecialContainers().empty());
    EXPECT_EQ(rules->ToString(), "limit 25");
}

TEST(StageRulesTryParse, AcceptsLeadingZerosAndReadsEveryMechanic) {
    StageModifiers m;
    m.hidden = "0:2";
    // Leading zeros do not change a number: 02:003 freezes container 2 for 3 moves.
    m.frozen = "02:003";
    m.locked = "3:14";
    // Color 0 is a real color, so this is a cap and not an absent one; CapColor answers -1 where
    // there is no cap.
    m.capped = "4:0";
    m.necks = "5:1,1:1";
    m.stones = "6:3";
    m.bombs = "7:40";
    m.moveLimit = 60;
    m.tight = true;
    const auto rules = StageRules::Parse(m, 8);
    EXPECT_EQ(rules->HiddenCount(0), 2);
    EXPECT_EQ(rules->FrozenMoves(2), 3);
    EXPECT_EQ(rules->LockColor(3), 14);
    EXPECT_EQ(rules->CapColor(4), 0);
    EXPECT_TRUE(rules->IsNarrow(1));
    EXPECT_TRUE(rules->IsNarrow(5));
    EXPECT_EQ(rules->Stones(6), 3);
    EXPECT_EQ(rules->BombMoves(7), 40);
    EXPECT_EQ(rules->MoveLimit(), 60);
    EXPECT_TRUE(rules->IsTight());
}

TEST(StageRulesParsePairs, KeepsTheOrderOfTheText) {
    // The pairs come back as written, 5 before 1 before 0. Sorting happens only when rules are
    // written out again.
    EXPECT_EQ(StageRules::ParsePairs("5:2,1:3,0:0", "x"), (StageRules::ContainerValues{{5, 2}, {1, 3}, {0, 0}}));
    EXPECT_TRUE(StageRules::ParsePairs("", "x").empty());
    // The largest 32-bit int is still accepted. No container count is passed in, so no container
    // range is tested at this level.
    EXPECT_EQ(StageRules::ParsePairs("2147483647:0", "x"), (StageRules::ContainerValues{{2147483647, 0}}));
}

TEST(StageRulesToModifiers, WritesCanonicalTextsThatReadBackToTheSameRules) {
    const auto rules = StageRules::Parse(With([](StageModifiers& m) { m.frozen = "5:2,1:3"; }), 6);
    const StageModifiers written = rules->ToModifiers();
    // The pairs were read as 5 then 1 and are written by rising container number, which makes the
    // text independent of the input order.
    EXPECT_EQ(written.frozen, "1:3,5:2");
    const auto again = StageRules::Parse(written, 6);
    EXPECT_EQ(again->ToModifiers(), written);
    EXPECT_EQ(again->FrozenMoves(1), 3);
    EXPECT_EQ(again->FrozenMoves(5), 2);
    // The second argument is the neutral value, and slots holding it are skipped. With -1, indexes
    // 0 and 2 drop out, while the 0 at index 3 is written because it differs from -1.
    EXPECT_EQ(StageRules::FormatPairs(std::vector<int>{-1, 4, -1, 0}, -1), "1:4,3:0");
    EXPECT_EQ(StageRules::FormatPairs(std::vector<int>{}, 0), "");
}

// Random valid rules, written as modifiers and read back, give the same rules; the written modifiers
// are canonical, so writing the read rules again gives the same texts.
TEST(StageRulesToModifiers, RandomValidRulesSurviveAWriteAndRead) {
    // The seed is fixed, so a failing round can be reproduced by running the test again.
    DeterministicRandom random(2024);
    for (int round = 0; round < 2000; ++round) {
        const int count = random.Range(0, 24);
        StageRules::ContainerValues frozen, locked, hidden, capped, stones, bombs;
        std::vector<int> necks;
        for (int c = 0; c < count; ++c) {
            // Each mechanic on about one container in four, in a shuffled container order.
            if (random.Next(4) == 0) frozen.emplace_back(c, random.Range(1, 15));
            // The limits given to Range match what Create accepts, colors 0 to 14, hidden layers
            // and stones 1 to 7, bombs 1 to 40, so a draw is not rejected. One container may
            // collect several mechanics.
            if (random.Next(4) == 0) locked.emplace_back(c, random.Range(0, 14));
            if (random.Next(4) == 0) hidden.emplace_back(c, random.Range(1, 7));
            if (random.Next(4) == 0) capped.emplace_back(c, random.Range(0, 14));
            if (random.Next(4) == 0) necks.push_back(c);
            if (random.Next(4) == 0) stones.emplace_back(c, random.Range(1, 7));
            if (random.Next(4) == 0) bombs.emplace_back(c, random.Range(1, 40));
        }
        random.Shuffle(frozen);
        random.Shuffle(bombs);
        random.Shuffle(necks);
        // About one round in three gets a limit; 0 means none.
        const int moveLimit = random.Next(3) == 0 ? random.Range(1, 200) : 0;
        const bool tight = random.Next(2) == 0;
        const auto rules =
            StageRules::Create(count, frozen, locked, hidden, moveLimit, capped, necks, stones, bombs, tight);

        const StageModifiers written = rules->ToModifiers();
        std::shared_ptr<const StageRules> read;
        std::string error;
        // Ends the test at the first text that fails to read, since comparing the rules after that
        // would say nothing.
        ASSERT_TRUE(StageRules::TryParse(written, count, read, error)) << error;
        ASSERT_EQ(read->ContainerCount(), count);
        for (int c = 0; c < count; ++c) {
            ASSERT_EQ(read->FrozenMoves(c), rules->FrozenMoves(c));
            ASSERT_EQ(read->LockColor(c), rules->LockColor(c));
            ASSERT_EQ(read->HiddenCount(c), rules->HiddenCount(c));
            ASSERT_EQ(read->CapColor(c), rules->CapColor(c));
            ASSERT_EQ(read->IsNarrow(c), rules->IsNarrow(c));
            ASSERT_EQ(read->Stones(c), rules->Stones(c));
            ASSERT_EQ(read->BombMoves(c), rules->BombMoves(c));
        }
        ASSERT_EQ(read->MoveLimit(), moveLimit);
        ASSERT_EQ(read->IsTight(), tight);
        ASSERT_EQ(read->SpecialContainers(), rules->SpecialContainers());
        ASSERT_EQ(read->Flags(), rules->Flags());
        // Equal rules are not enough here: writing what was read must reproduce the very same
        // texts.
        ASSERT_EQ(read->ToModifiers(), written);
        ASSERT_EQ(read->ToString(), written.ToString());
    }
}

}  // namespace

// A damaged record can list a great many pairs: each container is checked against those seen so far
// in constant time, so reading stays linear (100,000 pairs used to take a second).
TEST(StageRulesTryParse, AVeryLongPairListReadsInLinearTime) {
    std::string pairs;
    for (int container = 0; container < 100000; ++container) {
        if (!pairs.empty()) pairs += ',';
        pairs += std::to_string(container) + ":1";
    }
    StageModifiers m;
    // The repeat comes last, so all 100,000 pairs are read before it is found. It is reported
    // although containers from 6 upward do not exist, because repeats are caught while reading and
    // ranges are tested later.
    m.frozen = pairs + ",99999:1";
    std::shared_ptr<const StageRules> rules;
    std::string error;
    EXPECT_FALSE(StageRules::TryParse(&m, 6, rules, error));
    EXPECT_EQ(error, "frozen: container 99999 is listed twice.");
    // Without the repeat the reading succeeds, and the range test then stops at container 6, the
    // first one past 0..5.
    m.frozen = pairs;
    EXPECT_FALSE(StageRules::TryParse(&m, 6, rules, error));
    EXPECT_EQ(error, "frozen: container 6 is outside 0..5.");
}
