/*
 * Checks how stage completions become stored progress and how that progress is read back for the
 * stage map and the worlds. Most tests put raw values into the fixture's player data, build a
 * service over the same store and a generated list of stages, and compare the service's answers
 * with the raw data. The two can differ on purpose: the stored unlocked stage may lie outside the
 * existing stages, while the service reports it clamped. The remaining tests cover the stage list
 * and the ordering and lookup of worlds on their own.
 */
#include "game/progression/ProgressionService.h"

#include "core/Errors.h"
#include "game/progression/ListStageRepository.h"
#include "tests/game/support/StoreFixture.h"

#include <gtest/gtest.h>

#include <limits>

namespace Brimwell::Progression {
namespace {

using Puzzle::DifficultyTier;
// Serves both as a stage id and as a counter value, so that adding one to either would overflow.
constexpr std::int32_t Int32Max = std::numeric_limits<std::int32_t>::max();

std::shared_ptr<const Puzzle::StageDefinition> Stage(std::int32_t id, DifficultyTier tier = DifficultyTier::Easy)
{
    auto stage = std::make_shared<Puzzle::StageDefinition>();
    stage->id = id;
    stage->tier = tier;
    return stage;
}

// Ids run from 1 to `count` without gaps, and the tier follows from id % 7: stage 1 is Easy and
// stage 2 is Medium, which the node tests rely on. A count of 0 gives an empty repository.
std::shared_ptr<const IStageRepository> Repository(std::int32_t count)
{
    std::vector<std::shared_ptr<const Puzzle::StageDefinition>> stages;
    for (std::int32_t id = 1; id <= count; ++id) {
        stages.push_back(Stage(id, static_cast<DifficultyTier>(id % 7)));
    }
    return std::make_shared<ListStageRepository>(stages);
}

// GoogleTest builds a new fixture for each test, so no progress leaks from one test to the next. A
// service works on the fixture's store, so what it records shows up in `fixture.Data()`.
struct ProgressionTest : testing::Test {
    Testing::StoreFixture fixture;
    ProgressionService Service(std::int32_t stageCount)
    {
        return ProgressionService(*fixture.store, Repository(stageCount), WorldCatalog(WorldCatalog::CreateDefaultWorlds()));
    }
};

// The two records with id 2 count as one stage, hence a count of 2 from four entries. The lookup
// compares pointers, so it must return the very record given last and not an equal copy.
TEST(ListStageRepository, SkipsNullsAndLetsALaterRecordWin)
{
    const auto replaced = Stage(2, DifficultyTier::Hard);
    const ListStageRepository repository({Stage(1), nullptr, Stage(2), replaced});
    EXPECT_EQ(repository.Count(), 2);
    EXPECT_EQ(repository.Get(2), replaced);
    EXPECT_EQ(repository.Get(3), nullptr);
    EXPECT_EQ(repository.Get(0), nullptr);
}

TEST_F(ProgressionTest, NewPlayerStandsAtStageOne)
{
    const auto progression = Service(100);
    EXPECT_EQ(progression.HighestUnlockedStage(), 1);
    EXPECT_EQ(progression.CurrentStage(), 1);
    EXPECT_EQ(progression.HighestClearedStage(), 0);
    std::vector<StageNode> nodes;
    progression.GetStageNodes(1, 2, nodes);
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[0], (StageNode{1, StageNodeState::Current, 0, DifficultyTier::Easy}));
    EXPECT_EQ(nodes[1], (StageNode{2, StageNodeState::Locked, 0, DifficultyTier::Medium}));
    EXPECT_FALSE(progression.IsUnlocked(0));
    EXPECT_FALSE(progression.IsUnlocked(2));
}

// Three plays of one stage, each compared with the bests left by the plays before it: 2 stars in
// 15 moves, 3 in 16, then 1 in 9. Stars and moves improve independently, so the final bests, 3
// stars and 9 moves, come from different plays.
TEST_F(ProgressionTest, CompletionsReportWhatChanged)
{
    auto progression = Service(100);
    const auto first = progression.RecordCompletion(1, 2, 15);
    EXPECT_EQ(first, (CompletionRecord{true, 0, 2, false, true, 2}));
    // Recording only marks the store as changed; it does not write a save by itself.
    EXPECT_TRUE(fixture.store->IsDirty());
    EXPECT_EQ(fixture.saves->SaveCount(), 0);

    // A replay unlocks nothing, which the record reports as stage 0.
    const auto again = progression.RecordCompletion(1, 3, 16);
    EXPECT_EQ(again, (CompletionRecord{false, 2, 3, true, false, 0}));

    const auto third = progression.RecordCompletion(1, 1, 9);  // fewer moves, fewer stars
    EXPECT_EQ(third, (CompletionRecord{false, 3, 1, false, true, 0}));

    EXPECT_EQ(progression.GetStars(1), 3);
    EXPECT_EQ(progression.GetBestMoves(1), 9);
    // Every play raises the stage's own counter, but the statistics count the stage once: as
    // completed on the first play, as three-starred on the second. The weaker third play takes
    // neither back.
    EXPECT_EQ(fixture.Data().FindStage(1)->completions, 3);
    EXPECT_EQ(fixture.Data().statistics.stagesCompleted, 1);
    EXPECT_EQ(fixture.Data().statistics.threeStarStages, 1);
    EXPECT_EQ(progression.HighestUnlockedStage(), 2);
    EXPECT_EQ(progression.CurrentStage(), 2);
    EXPECT_EQ(progression.HighestClearedStage(), 1);
    EXPECT_EQ(progression.TotalStars(), 3);
}

TEST_F(ProgressionTest, CompletingAnEarlierStageNeverLowersTheUnlockedStage)
{
    fixture.Data().highestUnlockedStage = 10;
    auto progression = Service(100);
    EXPECT_EQ(progression.RecordCompletion(3, 2, 12).UnlockedStage, 0);
    EXPECT_EQ(fixture.Data().highestUnlockedStage, 10);
    // Every unlocked, uncompleted stage is shown as current, not only the current stage.
    std::vector<StageNode> nodes;
    progression.GetStageNodes(2, 3, nodes);
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodes[0].State, StageNodeState::Current);
    EXPECT_EQ(nodes[1].State, StageNodeState::Completed);
    EXPECT_EQ(nodes[1].Stars, 2);
    EXPECT_EQ(nodes[2].State, StageNodeState::Current);
}

TEST_F(ProgressionTest, TheLastStageMovesTheStoredValueOnButNotTheClampedOne)
{
    fixture.Data().highestUnlockedStage = 1000;
    auto progression = Service(1000);
    // Stage 1001 does not exist, so no unlock is reported even though the stored value moves from
    // 1000 to 1001.
    EXPECT_EQ(progression.RecordCompletion(1000, 3, 30).UnlockedStage, 0);
    EXPECT_EQ(fixture.Data().highestUnlockedStage, 1001);
    EXPECT_EQ(progression.HighestUnlockedStage(), 1000);
    EXPECT_EQ(progression.CurrentStage(), 1000);
    EXPECT_EQ(progression.HighestClearedStage(), 1000);
}

TEST_F(ProgressionTest, StarsOutsideOneToThreeThrowAndChangeNothing)
{
    auto progression = Service(10);
    // A copy by value, since the comparison below needs the state from before the failed calls.
    const Save::PlayerData before = fixture.Data();
    for (const int stars : {0, 4, -1}) {
        SCOPED_TRACE(stars);
        try {
            progression.RecordCompletion(1, stars, 10);
            FAIL() << "no error";
        } catch (const ArgumentOutOfRangeError& error) {
            EXPECT_EQ(error.ParamName(), "stars");
        }
    }
    EXPECT_EQ(fixture.Data(), before);
    EXPECT_FALSE(fixture.store->IsDirty());
}

TEST_F(ProgressionTest, StageNodesCoverOnlyExistingStages)
{
    const auto progression = Service(100);
    std::vector<StageNode> nodes{StageNode{}};  // the buffer is cleared first
    progression.GetStageNodes(95, 10, nodes);
    ASSERT_EQ(nodes.size(), 6u);
    EXPECT_EQ(nodes.front().StageId, 95);
    EXPECT_EQ(nodes.back().StageId, 100);

    struct Case {
        std::int32_t first, count;
        std::size_t expected;
    };
    // The extreme rows guard the range arithmetic: Int32Max + Int32Max does not fit 32 bits, and
    // neither does 1 + Int32Max. In the first row ids -5 to 2 are asked for, of which 1 and 2
    // exist.
    const Case cases[] = {
        {-5, 8, 2},  // ids below 1 do not exist
        {1, 0, 0},
        {Int32Max, Int32Max, 0},
        {std::numeric_limits<std::int32_t>::min(), Int32Max, 0},
        {1, Int32Max, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << ", " << c.count);
        progression.GetStageNodes(c.first, c.count, nodes);
        EXPECT_EQ(nodes.size(), c.expected);
    }
}

// The range is bounded by the number of stages, not by their ids. With ids 1 and 3 the count is 2,
// so the gap at stage 2 still gets a node, with a fallback tier.
TEST_F(ProgressionTest, NodeOfAStageMissingFromTheRepositoryIsATutorial)
{
    const ProgressionService progression(*fixture.store, std::make_shared<ListStageRepository>(
                                                             std::vector{Stage(1, DifficultyTier::Hard), Stage(3)}),
                                         WorldCatalog());
    std::vector<StageNode> nodes;
    progression.GetStageNodes(1, 2, nodes);
    ASSERT_EQ(nodes.size(), 2u);  // the repository counts two stages
    EXPECT_EQ(nodes[0].Tier, DifficultyTier::Hard);
    EXPECT_EQ(nodes[1].Tier, DifficultyTier::Tutorial);
}

// Stage 5 counts with the 2 stars of its later record, so the total is 2 + 1 = 3; summing all the
// records would give 6 stars and three completed stages.
TEST_F(ProgressionTest, DuplicateStageRecordsCountOnce)
{
    // An edited save may repeat a stage; the later record is the one every lookup sees.
    fixture.Data().stages = {{5, 3, 12, 2}, {6, 1, 20, 1}, {5, 2, 14, 1}};
    fixture.Data().highestUnlockedStage = 7;
    const auto progression = Service(100);
    EXPECT_EQ(progression.GetStars(5), 2);
    EXPECT_EQ(progression.TotalStars(), 3);
    const auto world = progression.GetWorldProgress(*progression.Worlds().Get(1));
    EXPECT_EQ(world.Stars, 3);
    EXPECT_EQ(world.CompletedStages, 2);
}

// A record with zero completions, like that of stage 3, does not count as completed. The maximum
// is three stars for each existing stage of the world.
TEST_F(ProgressionTest, WorldProgressCountsCompletedStagesOfExistingStages)
{
    fixture.Data().stages = {{1, 3, 10, 1}, {2, 2, 10, 4}, {101, 1, 10, 1}, {3, 0, 0, 0}};
    fixture.Data().highestUnlockedStage = 102;
    const auto progression = Service(150);

    const auto first = progression.GetWorldProgress(*progression.Worlds().Get(1));
    EXPECT_TRUE(first.Unlocked);
    EXPECT_EQ(first.CompletedStages, 2);
    EXPECT_EQ(first.Stars, 5);
    EXPECT_EQ(first.MaxStars, 300);

    const auto second = progression.GetWorldProgress(*progression.Worlds().Get(2));
    EXPECT_TRUE(second.Unlocked);
    EXPECT_EQ(second.CompletedStages, 1);
    EXPECT_EQ(second.MaxStars, 150);  // only stages 101 to 150 exist

    const auto beyond = progression.GetWorldProgress(*progression.Worlds().Get(3));
    EXPECT_FALSE(beyond.Unlocked);
    EXPECT_EQ(beyond.MaxStars, 0);

    // The world's range is cut to the 150 existing stages, giving 150 * 3 = 450.
    WorldDefinition wide;
    wide.firstStage = std::numeric_limits<std::int32_t>::min();
    wide.lastStage = Int32Max;
    EXPECT_EQ(progression.GetWorldProgress(wide).MaxStars, 450);
}

TEST_F(ProgressionTest, ExtremeStoredValuesNeitherThrowNorOverflow)
{
    fixture.Data().highestUnlockedStage = std::numeric_limits<std::int32_t>::min();
    auto progression = Service(10);
    EXPECT_EQ(progression.HighestUnlockedStage(), 1);
    EXPECT_EQ(progression.HighestClearedStage(), 0);

    // These counters are already full, so a completion that raises the stage from 1 star to 3 must
    // leave them at the maximum instead of wrapping. The id lies beyond the ten stages; the
    // completion is still recorded, and the stored unlocked stage stops at Int32Max because there
    // is no next id.
    fixture.Data().stages = {{Int32Max, 1, 5, Int32Max}};
    fixture.Data().statistics.threeStarStages = Int32Max;
    const auto record = progression.RecordCompletion(Int32Max, 3, 4);
    EXPECT_EQ(record.UnlockedStage, 0);
    EXPECT_EQ(fixture.Data().highestUnlockedStage, Int32Max);
    EXPECT_EQ(fixture.Data().FindStage(Int32Max)->completions, Int32Max);
    EXPECT_EQ(fixture.Data().statistics.threeStarStages, Int32Max);
    EXPECT_EQ(progression.HighestUnlockedStage(), 10);
}

// The floor of 1 does not mean that stage 1 exists: callers must ask `IsUnlocked`, which refuses
// it here.
TEST_F(ProgressionTest, EmptyRepositoryKeepsStageOneAsTheFloor)
{
    const auto progression = Service(0);
    EXPECT_EQ(progression.HighestUnlockedStage(), 1);
    EXPECT_EQ(progression.CurrentStage(), 1);
    EXPECT_FALSE(progression.IsUnlocked(1));
}

TEST(ProgressionService, RequiresAStageRepository)
{
    Testing::StoreFixture fixture;
    try {
        ProgressionService(*fixture.store, nullptr, WorldCatalog());
        FAIL() << "no error";
    } catch (const ArgumentNullError& error) {
        EXPECT_EQ(error.ParamName(), "stages");
    }
}

TEST(WorldCatalog, DefaultWorldsCoverAThousandStages)
{
    const WorldCatalog catalog(WorldCatalog::CreateDefaultWorlds());
    ASSERT_EQ(catalog.Worlds().size(), 10u);
    const auto& candy = catalog.Worlds()[1];
    EXPECT_EQ(candy.number, 2);
    EXPECT_EQ(candy.displayName, "Candy Mixworks");
    EXPECT_EQ(candy.id, "candy_mixworks");
    EXPECT_EQ(candy.themeId, "candy_mixworks");
    EXPECT_EQ(catalog.Worlds()[7].id, "chemical_mixworks");
    EXPECT_EQ(catalog.Worlds()[9].displayName, "Mega Mixworks");
    EXPECT_EQ(catalog.Worlds()[9].firstStage, 901);
    EXPECT_EQ(catalog.Worlds()[9].lastStage, 1000);
    EXPECT_EQ(catalog.Worlds()[9].StageCount(), 100);

    // World ranges include both ends, so 100 and 101 fall into different worlds. Stages outside
    // every world give null, and `Get` takes the world's number, not its zero-based position in
    // `Worlds()`.
    EXPECT_EQ(catalog.ForStage(0), nullptr);
    EXPECT_EQ(catalog.ForStage(1001), nullptr);
    EXPECT_EQ(catalog.ForStage(100)->number, 1);
    EXPECT_EQ(catalog.ForStage(101)->number, 2);
    EXPECT_EQ(catalog.Get(10)->firstStage, 901);
    EXPECT_EQ(catalog.Get(11), nullptr);
}

TEST(WorldCatalog, OrdersByFirstStageKeepingTiesInGivenOrder)
{
    // Worlds a and b both start at stage 1 and overlap up to stage 50, so only their given order
    // decides which comes first, and with it which one owns stage 20.
    const WorldCatalog catalog({{3, "c", "", "", 201, 300}, {1, "a", "", "", 1, 100}, {2, "b", "", "", 1, 50}});
    ASSERT_EQ(catalog.Worlds().size(), 3u);
    EXPECT_EQ(catalog.Worlds()[0].id, "a");
    EXPECT_EQ(catalog.Worlds()[1].id, "b");
    EXPECT_EQ(catalog.Worlds()[2].id, "c");
    EXPECT_EQ(catalog.ForStage(20)->id, "a");  // the first containing world wins
}

}  // namespace
}  // namespace Brimwell::Progression
