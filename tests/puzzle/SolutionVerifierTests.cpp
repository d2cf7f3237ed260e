#include "puzzle/SolutionVerifier.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "puzzle/LayoutCodec.h"
#include "puzzle/SolutionCodec.h"
#include "puzzle/StageRules.h"
#include "tests/fixtures/StageFixtures.h"

using namespace Brimwell::Puzzle;

namespace Brimwell::Puzzle {
void PrintTo(const SolutionVerification& v, std::ostream* os) {
    *os << "{" << v.AllMovesLegal << ", " << v.SolvesPuzzle << ", " << v.FailedStep << ", " << ToString(v.Failure)
        << "}";
}
}  // namespace Brimwell::Puzzle

namespace {

constexpr PourFailure kNone = PourFailure::None;

std::vector<Move> Moves(const std::string& text) { return SolutionCodec::Parse(text); }

std::shared_ptr<const StageRules> RulesOf(const StageModifiers& modifiers, int containers) {
    return StageRules::Parse(modifiers, containers);
}

StageModifiers WithLimit(int limit) {
    StageModifiers m;
    m.moveLimit = limit;
    return m;
}

StageModifiers WithBombs(std::string bombs) {
    StageModifiers m;
    m.bombs = std::move(bombs);
    return m;
}

// Three colours at capacity 4 whose shortest solution takes 10 moves, and a legal 11-move one.
const char* const kTenMoveLayout = "0120,1201,2012,,";
const char* const kTenMoveSolution = "03201213012023120103";
const char* const kElevenMoveSolution = "0320123113012023120103";

}  // namespace

TEST(SolutionVerifier, TextNamesTheVerdict) {
    struct Case {
        SolutionVerification verdict;
        std::string text;
        bool valid;
    };
    const Case cases[] = {
        {{true, true, -1, kNone}, "valid solution", true},
        {{true, false, -1, kNone}, "moves are legal but the puzzle is not solved at the end", false},
        {{false, false, 2, PourFailure::DestinationFull}, "move 3 is illegal (DestinationFull)", false},
        {{false, false, 0, PourFailure::ColorMismatch}, "move 1 is illegal (ColorMismatch)", false},
        {{false, false, 10, PourFailure::NoMovesLeft}, "move 11 is illegal (NoMovesLeft)", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.verdict.ToString(), c.text);
        EXPECT_EQ(c.verdict.IsValidSolution(), c.valid) << c.text;
    }
}

TEST(SolutionVerifier, EmptyListOnUnsolvedLayoutIsLegalButUnsolved) {
    const auto layout = LayoutCodec::Parse("012,120,201,,", 3);
    const SolutionVerification verdict = SolutionVerifier::Verify(layout, {});
    EXPECT_EQ(verdict, (SolutionVerification{true, false, -1, kNone}));
    EXPECT_EQ(verdict.ToString(), "moves are legal but the puzzle is not solved at the end");

    EXPECT_TRUE(SolutionVerifier::Verify(LayoutCodec::Parse("000,111,,", 3), {}).IsValidSolution());
}

TEST(SolutionVerifier, PlainReplayStopsAtTheFirstIllegalMove) {
    struct Case {
        const char* moves;
        int step;
        PourFailure failure;
    };
    // «012,120,201,,» at capacity 3: containers 0-2 full, 3 and 4 empty.
    const Case cases[] = {
        {"030421", 2, PourFailure::DestinationFull},  // the third move pours into a full container
        {"05", 0, PourFailure::InvalidContainer},
        {"0304Z1", 2, PourFailure::InvalidContainer},
        {"0300", 1, PourFailure::SameContainer},
        {"33", 0, PourFailure::SameContainer},  // tested before SourceEmpty
        {"40", 0, PourFailure::SourceEmpty},
        {"01", 0, PourFailure::DestinationFull},  // a full destination is reported before its colour
        {"0313", 1, PourFailure::ColorMismatch},
        {"03134F", 1, PourFailure::ColorMismatch},  // later faults are never reached
    };
    const auto layout = LayoutCodec::Parse("012,120,201,,", 3);
    for (const auto& c : cases) {
        const auto verdict = SolutionVerifier::Verify(layout, Moves(c.moves));
        EXPECT_EQ(verdict, (SolutionVerification{false, false, c.step, c.failure})) << c.moves;
    }
    const auto third = SolutionVerifier::Verify(layout, Moves("030421"));
    EXPECT_EQ(third.ToString(), "move 3 is illegal (DestinationFull)");
}

TEST(SolutionVerifier, MissingOrInertRulesReplayUnderThePlainRules) {
    const auto layout = LayoutCodec::Parse(kTenMoveLayout, 4);
    const auto moves = Moves(kElevenMoveSolution);
    StageModifiers inert;
    inert.hidden = "0:2,1:3";
    inert.tight = true;
    const SolutionVerification valid{true, true, -1, kNone};
    EXPECT_EQ(SolutionVerifier::Verify(layout, moves), valid);
    EXPECT_EQ(SolutionVerifier::Verify(layout, moves, nullptr), valid);
    EXPECT_EQ(SolutionVerifier::Verify(layout, moves, StageRules::None().get()), valid);
    EXPECT_EQ(SolutionVerifier::Verify(layout, moves, RulesOf(inert, 5).get()), valid);
}

TEST(SolutionVerifier, MoveLimitFailsTheFirstMoveBeyondIt) {
    const auto layout = LayoutCodec::Parse(kTenMoveLayout, 4);
    const auto limit10 = RulesOf(WithLimit(10), 5);
    // Eleven legal moves against a limit of ten: the eleventh fails, though the plain replay passes.
    EXPECT_EQ(SolutionVerifier::Verify(layout, Moves(kElevenMoveSolution), limit10.get()),
              (SolutionVerification{false, false, 10, PourFailure::NoMovesLeft}));
    EXPECT_TRUE(SolutionVerifier::Verify(layout, Moves(kElevenMoveSolution)).IsValidSolution());
    // Using up the limit exactly is fine; one over is not, even with nothing else special.
    EXPECT_TRUE(SolutionVerifier::Verify(layout, Moves(kTenMoveSolution), limit10.get()).IsValidSolution());
    EXPECT_EQ(SolutionVerifier::Verify(layout, Moves(kTenMoveSolution), RulesOf(WithLimit(9), 5).get()),
              (SolutionVerification{false, false, 9, PourFailure::NoMovesLeft}));
    // The limit is tested before the move itself: an illegal eleventh move still reads as NoMovesLeft.
    EXPECT_EQ(SolutionVerifier::Verify(layout, Moves(std::string(kTenMoveSolution) + "00"), limit10.get()),
              (SolutionVerification{false, false, 10, PourFailure::NoMovesLeft}));
}

TEST(SolutionVerifier, BombDefusedOnItsLastCountPasses) {
    const auto stage = Brimwell::Fixtures::BombsStage();  // bomb 0:3, defused by the third move
    const auto layout = LayoutCodec::Parse(stage.layout, stage.capacity);
    const auto moves = Moves(stage.solution);
    EXPECT_TRUE(SolutionVerifier::Verify(layout, moves, RulesOf(*stage.modifiers, 5).get()).IsValidSolution());
    // One count less and the same third move comes too late: the second move sets it off.
    EXPECT_EQ(SolutionVerifier::Verify(layout, moves, RulesOf(WithBombs("0:2"), 5).get()),
              (SolutionVerification{false, false, 1, PourFailure::NoMovesLeft}));
    // The shortest plain solution leaves the bomb pending when its countdown ends at the third move.
    EXPECT_EQ(SolutionVerifier::Verify(layout, Moves("032023021013"), RulesOf(*stage.modifiers, 5).get()),
              (SolutionVerification{false, false, 2, PourFailure::NoMovesLeft}));
    EXPECT_TRUE(SolutionVerifier::Verify(layout, Moves("032023021013")).IsValidSolution());
}

TEST(SolutionVerifier, SolvingPourWinsEvenAsABombRunsOut) {
    // At capacity 4 the last pour leaves «00» in the bomb bottle: neither empty nor complete, so the bomb
    // is still pending with no count left, yet the board is solved. The play counts this as a win.
    const auto layout = LayoutCodec::Parse("001,11,,", 4);
    const auto bomb = RulesOf(WithBombs("0:1"), 4);
    EXPECT_EQ(SolutionVerifier::Verify(layout, Moves("01"), bomb.get()), (SolutionVerification{true, true, -1, kNone}));
    // The same countdown on a pour that does not solve the board is an explosion.
    EXPECT_EQ(SolutionVerifier::Verify(layout, Moves("02"), bomb.get()),
              (SolutionVerification{false, false, 0, PourFailure::NoMovesLeft}));
}

TEST(SolutionVerifier, MechanicsRejectWhatThePlainRulesAllow) {
    struct Case {
        Brimwell::Puzzle::StageDefinition stage;
        const char* plainMinimum;  // shortest solution under the plain rules
        int step;
        PourFailure failure;
    };
    const Case cases[] = {
        {Brimwell::Fixtures::FrozenStage(), "03041314132402", 1, PourFailure::Frozen},
        {Brimwell::Fixtures::LockedStage(), "03132012", 1, PourFailure::Locked},
        {Brimwell::Fixtures::CappedStage(), "031314012412", 2, PourFailure::Capped},
        {Brimwell::Fixtures::NecksStage(), "03132012", 2, PourFailure::ColorMismatch},  // the neck poured only one
        {Brimwell::Fixtures::StonesStage(), "03141014242302", 4, PourFailure::DestinationFull},
        {Brimwell::Fixtures::BombsStage(), "032023021013", 2, PourFailure::NoMovesLeft},
    };
    for (const auto& c : cases) {
        const auto layout = LayoutCodec::Parse(c.stage.layout, c.stage.capacity);
        const auto rules = RulesOf(*c.stage.modifiers, c.stage.containerCount);
        const auto moves = Moves(c.plainMinimum);
        EXPECT_TRUE(SolutionVerifier::Verify(layout, moves).IsValidSolution()) << c.stage.canonicalHash;
        EXPECT_EQ(SolutionVerifier::Verify(layout, moves, rules.get()),
                  (SolutionVerification{false, false, c.step, c.failure}))
            << c.stage.canonicalHash;
    }
}

TEST(SolutionVerifier, AMoveOutOfACompleteContainerIsNoMoveOfThePlay) {
    // The first tap ignores a complete container, so these legal pours are moves no player can make.
    struct Case {
        const char* layout;
        int capacity;
        const char* moves;
        int step;
    };
    const Case cases[] = {
        {"00,1,1,", 2, "0312", 0},     // a complete column into an empty bottle
        {"000,10,1,", 3, "2301", 1},   // one unit of a complete column onto its colour
        {"0,0,1,1,", 2, "012314", 2},  // a column completed on the way, then poured out
    };
    for (const auto& c : cases) {
        const auto layout = LayoutCodec::Parse(c.layout, c.capacity);
        const auto moves = Moves(c.moves);
        const SolutionVerification refused{false, false, c.step, PourFailure::SourceComplete};
        EXPECT_EQ(SolutionVerifier::Verify(layout, moves), refused) << c.layout;
        const auto limited = RulesOf(WithLimit(10), layout.ContainerCount());
        EXPECT_EQ(SolutionVerifier::Verify(layout, moves, limited.get()), refused) << c.layout;
    }
    EXPECT_EQ(SolutionVerifier::Verify(LayoutCodec::Parse("00,1,1,", 2), Moves("0312")).ToString(),
              "move 1 is illegal (SourceComplete)");
}

TEST(SolutionVerifier, EveryFixtureSolutionIsValidUnderItsMechanics) {
    for (const auto& [name, stage] : Brimwell::Fixtures::AllStages()) {
        const auto layout = LayoutCodec::Parse(stage.layout, stage.capacity);
        const auto rules = RulesOf(*stage.modifiers, stage.containerCount);
        const auto verdict = SolutionVerifier::Verify(layout, Moves(stage.solution), rules.get());
        EXPECT_EQ(verdict.ToString(), "valid solution") << name;
    }
}

TEST(SolutionVerifier, MovesBeyondTheRulesContainersHaveNoMechanic) {
    // Rules written for 3 containers leave containers 3 and 4 of the layout neutral; the frozen
    // container 0 still blocks, and an index beyond the board is InvalidContainer, not a crash.
    const auto layout = LayoutCodec::Parse("012,120,201,,", 3);
    StageModifiers frozen;
    frozen.frozen = "0:2";
    const auto rules = RulesOf(frozen, 3);
    EXPECT_EQ(SolutionVerifier::Verify(layout, Moves("1314"), rules.get()), (SolutionVerification{true, false, -1, kNone}));
    EXPECT_EQ(SolutionVerifier::Verify(layout, Moves("03"), rules.get()),
              (SolutionVerification{false, false, 0, PourFailure::Frozen}));
    EXPECT_EQ(SolutionVerifier::Verify(layout, Moves("1319"), rules.get()),
              (SolutionVerification{false, false, 1, PourFailure::InvalidContainer}));
}
