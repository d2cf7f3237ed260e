#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/session/PuzzleSession.h"
#include "game/session/StarRating.h"
#include "tests/fixtures/StageFixtures.h"

namespace Brimwell::Gameplay {
namespace {

// Every hand-made stage played by taps along its stored solution: each move is the one the play offers
// next, each position survives a snapshot and replay, and the last pour solves the stage in its minimum
// for three stars.
TEST(PuzzleSessionFixtureTest, StoredSolutionsPlayByTapsAndReplayAtEveryStep) {
    for (const Fixtures::NamedStage& named : Fixtures::AllStages()) {
        SCOPED_TRACE(named.name);
        const auto stage = std::make_shared<const Puzzle::StageDefinition>(named.stage);
        auto session = std::make_shared<PuzzleSession>(stage);
        const std::vector<Puzzle::Move> solution = stage->GetSolution();
        ASSERT_FALSE(solution.empty());
        for (std::size_t i = 0; i < solution.size(); ++i) {
            SCOPED_TRACE(i);
            const Save::SessionSnapshot snapshot = session->CreateSnapshot();
            const auto restored = PuzzleSession::Restore(stage, &snapshot);
            ASSERT_NE(restored, nullptr);
            EXPECT_EQ(restored->CreateSnapshot(), snapshot);
            EXPECT_EQ(restored->IsStuck(), session->IsStuck());

            ASSERT_TRUE(session->IsOnStoredSolution());
            ASSERT_EQ(session->NextStoredSolutionMove(), solution[i]);
            ASSERT_FALSE(session->IsStuck());
            ASSERT_EQ(session->Tap(solution[i].From), TapResult::Selected);
            ASSERT_EQ(session->Tap(solution[i].To), TapResult::Poured);
            EXPECT_EQ(session->IsSolved(), i + 1 == solution.size());
        }
        EXPECT_FALSE(session->IsOnStoredSolution());
        EXPECT_EQ(session->MoveCount(), stage->minimumMoves);
        EXPECT_EQ(StarRating::Calculate(session->MoveCount(), stage->minimumMoves, false, 0, StarConfig{}), 3);
        const Save::SessionSnapshot solved = session->CreateSnapshot();
        EXPECT_EQ(PuzzleSession::Restore(stage, &solved), nullptr);
    }
}

}  // namespace
}  // namespace Brimwell::Gameplay
