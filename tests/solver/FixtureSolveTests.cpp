/*
 * Solves each fixture stage with an optimal and a fast configuration, and checks the plans against
 * the stage's recorded minimum and the solution verifier. A second test checks repeatability, both
 * between separate solver instances and when one instance is used again.
 */
#include <gtest/gtest.h>

#include "puzzle/SolutionVerifier.h"
#include "solver/PuzzleSolver.h"
#include "tests/fixtures/StageFixtures.h"

using namespace Brimwell;
using namespace Brimwell::Solver;

TEST(FixtureSolve, EveryStageSolvesShortestAndVerifies) {
    PuzzleSolver solver;
    for (const auto& [name, stage] : Fixtures::AllStages()) {
        const auto layout = stage.GetLayout();
        const auto rules = stage.GetRules();
        const auto optimal = solver.Solve(*layout, rules.get(), nullptr, SolverOptions::Optimal(2000000));
        // A fatal check, because the move comparisons below mean nothing without a solution. It
        // leaves the whole test, so the stages after a failing one are not tried.
        ASSERT_EQ(optimal.Status(), SolveStatus::Solved) << name;
        EXPECT_TRUE(optimal.IsOptimal()) << name;
        EXPECT_EQ(static_cast<int>(optimal.Moves().size()), stage.minimumMoves) << name;
        EXPECT_TRUE(Puzzle::SolutionVerifier::Verify(*layout, optimal.Moves(), rules.get()).IsValidSolution())
            << name << ": " << Puzzle::SolutionVerifier::Verify(*layout, optimal.Moves(), rules.get()).ToString();

        // The fast plan only has to be valid, so its length is not compared with minimumMoves.
        const auto hint = solver.Solve(*layout, rules.get(), nullptr, SolverOptions::Fast(60000, 400));
        ASSERT_EQ(hint.Status(), SolveStatus::Solved) << name;
        EXPECT_TRUE(Puzzle::SolutionVerifier::Verify(*layout, hint.Moves(), rules.get()).IsValidSolution()) << name;
    }
}

TEST(FixtureSolve, SameStageSameAnswerOnEveryRun) {
    for (const auto& [name, stage] : Fixtures::AllStages()) {
        const auto layout = stage.GetLayout();
        const auto rules = stage.GetRules();
        for (const auto& options : {SolverOptions::Optimal(2000000), SolverOptions::Fast(60000, 0)}) {
            PuzzleSolver first, second;
            const auto a = first.Solve(*layout, rules.get(), nullptr, options);
            const auto b = second.Solve(*layout, rules.get(), nullptr, options);
            // Running first again would show anything left over from its earlier search, while
            // second shows what a fresh instance gives.
            const auto c = first.Solve(*layout, rules.get(), nullptr, options);
            for (const auto* other : {&b, &c}) {
                EXPECT_EQ(other->Status(), a.Status()) << name;
                EXPECT_EQ(other->Moves(), a.Moves()) << name;
                EXPECT_EQ(other->ExpandedStates(), a.ExpandedStates()) << name;
                EXPECT_EQ(other->StoredStates(), a.StoredStates()) << name;
            }
        }
    }
}
