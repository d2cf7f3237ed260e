// The stage database the game ships: every record sound, solvable as dealt, distinct, and laid out as a
// curve that starts with a tutorial and climbs through every tier.
#include "host/StageDatabaseJson.h"

#include "puzzle/SolutionVerifier.h"
#include "puzzle/StageStructureValidator.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace Brimwell::Runtime {
namespace {

using Puzzle::DifficultyTier;
using Puzzle::StageDefinition;
using Puzzle::StageRuleFlags;

const StageDatabase& Database()
{
    static const StageDatabase database =
        StageDatabaseJson::Load(std::string(BRIMWELL_SOURCE_DIR) + "/assets/stages/stages.json");
    return database;
}

TEST(CommittedStageDatabase, HoldsAThousandSoundStagesSolvableWithoutAnExtraBottle)
{
    const StageDatabase& database = Database();
    ASSERT_EQ(database.Count(), 1000);
    EXPECT_FALSE(database.PlanName().empty());
    EXPECT_EQ(database.ValidationSummary().find("problems"), std::string::npos) << database.ValidationSummary();
    std::set<std::string> hashes;
    for (int id = 1; id <= 1000; ++id) {
        const auto stage = database.Stages()[static_cast<std::size_t>(id - 1)];
        ASSERT_NE(stage, nullptr) << id;
        ASSERT_EQ(stage->id, id);
        SCOPED_TRACE(stage->ToString());
        for (const std::string& issue : Puzzle::StageStructureValidator::Validate(*stage)) {
            ADD_FAILURE() << issue;
        }
        // Replayed on the layout as dealt (no bottle added), under the stage's own mechanics.
        const auto rules = stage->GetRules();
        const auto moves = stage->GetSolution();
        const auto verdict = Puzzle::SolutionVerifier::Verify(*stage->GetLayout(), moves, rules.get());
        EXPECT_TRUE(verdict.IsValidSolution()) << verdict.ToString();
        EXPECT_EQ(stage->minimumMoves, static_cast<int>(moves.size()));
        EXPECT_EQ(stage->specialRules, rules->Flags());
        EXPECT_EQ(stage->world, (id - 1) / 100 + 1);
        EXPECT_EQ(stage->maxExtraBottles, rules->IsTight() ? 0 : 1);
        ASSERT_TRUE(stage->metrics.has_value());
        EXPECT_GT(stage->metrics->reachableStates, 0);
        EXPECT_TRUE(hashes.insert(stage->canonicalHash).second) << "repeats an earlier layout";
    }
}

TEST(CommittedStageDatabase, StartsWithATutorialAndClimbsThroughEveryTier)
{
    const StageDatabase& database = Database();
    const auto first = database.Get(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->tier, DifficultyTier::Tutorial);
    EXPECT_LE(first->minimumMoves, 4);
    EXPECT_EQ(first->specialRules, StageRuleFlags::None);

    std::set<DifficultyTier> tiers;
    double previousWorld = -1;
    for (int world = 0; world < 10; ++world) {
        double halves[2] = {0, 0};
        for (int i = 0; i < 100; ++i) {
            const auto stage = database.Get(world * 100 + i + 1);
            halves[i / 50] += stage->difficultyScore / 50.0;
            tiers.insert(stage->tier);
        }
        EXPECT_GT(halves[1], halves[0]) << "world " << world + 1 << " must get harder towards its end";
        const double mean = (halves[0] + halves[1]) / 2;
        EXPECT_GT(mean, previousWorld) << "world " << world + 1 << " must be harder than the one before";
        previousWorld = mean;
    }
    EXPECT_EQ(tiers.size(), 7u);
}

TEST(CommittedStageDatabase, OpeningStagesCannotBeLostWithoutAnExtraBottle)
{
    // A first-time player who pours the obvious way and gets stuck in the first stages learns that the
    // game wants a paid bottle. Here no reachable position of the opening and tutorial stages is a dead
    // end: whatever is poured, the stage can still be finished with the bottles on the table.
    const StageDatabase& database = Database();
    for (const auto& stage : database.Stages()) {
        if (stage->id > 10 && stage->tier != DifficultyTier::Tutorial) {
            continue;
        }
        SCOPED_TRACE(stage->ToString());
        ASSERT_TRUE(stage->metrics.has_value());
        EXPECT_TRUE(stage->metrics->stateSpaceComplete);
        EXPECT_EQ(stage->metrics->deadStateRatio, 0.0f);
        EXPECT_EQ(stage->metrics->greedySolveRate, 1.0f);
    }
}

TEST(CommittedStageDatabase, EachMechanicIsShownAloneOnAnEasyStageBeforeItIsMixed)
{
    const StageDatabase& database = Database();
    for (int bit = 0; bit < 9; ++bit) {
        const auto flag = static_cast<StageRuleFlags>(1 << bit);
        std::shared_ptr<const StageDefinition> introduction;
        bool mixedLater = false;
        for (const auto& stage : database.Stages()) {
            if (!Puzzle::HasFlag(stage->specialRules, flag)) {
                continue;
            }
            if (!introduction) {
                introduction = stage;
            } else if (stage->specialRules != flag) {
                mixedLater = true;
            }
        }
        const std::string name = Puzzle::ToString(flag);
        ASSERT_NE(introduction, nullptr) << name << " never appears";
        EXPECT_EQ(introduction->specialRules, flag) << name << " first appears mixed, on stage " << introduction->id;
        EXPECT_LE(introduction->tier, DifficultyTier::Easy) << name << " is introduced on stage " << introduction->id;
        EXPECT_TRUE(mixedLater) << name << " is never mixed with another mechanic";
    }
}

}  // namespace
}  // namespace Brimwell::Runtime
