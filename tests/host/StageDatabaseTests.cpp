/*
 * Checks how a stage database finds records by id and how its content is replaced. One group of
 * tests builds databases through the Stored helper, which lets a test choose odd lists with gaps,
 * repeats and absent entries, and then looks ids up with Get. The other group fills a database
 * through SetContent and checks the sorting, the copying and the plan details kept beside the
 * records. Lookup tries the position id - 1 first and falls back to a scan, so many lists here are
 * shaped to force one path or the other.
 */
#include "host/StageDatabase.h"

#include "core/Errors.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <regex>
#include <vector>

namespace Brimwell::Runtime {
namespace {

using Puzzle::StageDefinition;
using StagePointer = StageDatabase::StagePointer;

// A record with the given id; `theme` tells apart records that share an id.
std::shared_ptr<StageDefinition> Record(int id, const std::string& theme = {})
{
    auto stage = std::make_shared<StageDefinition>();
    stage->id = id;
    stage->theme = theme;
    return stage;
}

// Takes the list exactly as given: unlike SetContent, this route neither sorts nor drops absent
// entries, which the lookup tests rely on. The plan details are fixed because no test that uses
// this helper reads them.
StageDatabase Stored(std::vector<StagePointer> stages)
{
    return StageDatabase::FromStored("plan", "2024-03-09 17:05:00Z", 7, "ok", std::move(stages));
}

TEST(StageDatabase, NewAssetIsEmptyAndFindsNothing)
{
    const StageDatabase database;
    EXPECT_EQ(database.Count(), 0);
    EXPECT_TRUE(database.Stages().empty());
    // INT_MIN is among the ids because id - 1 does not fit an int there, so a lookup has to reject
    // it before it works out a position.
    for (const int id : {INT_MIN, -1, 0, 1, 2}) {
        EXPECT_EQ(database.Get(id), nullptr) << id;
    }
    EXPECT_EQ(database.PlanName(), "");
    EXPECT_EQ(database.GeneratedAtUtc(), "");
    EXPECT_EQ(database.PlanSeed(), 0);
    EXPECT_EQ(database.ValidationSummary(), "");
}

TEST(StageDatabase, GetUsesThePositionWhenItMatchesAndScansOtherwise)
{
    // Ids 1, 2, 4, 5: id 4 sits where id 3 would, so only the scan finds it.
    const auto one = Record(1), two = Record(2), four = Record(4), five = Record(5);
    const StageDatabase database = Stored({one, two, four, five});
    struct Case {
        int id;
        StagePointer expected;
    };
    // Id 5 also needs the scan: its position would be 4, past the end of a list of four, and the
    // record sits at position 3. Id 3 leads to position 2, which holds id 4, and the scan then
    // finds no match, so the result is null rather than a neighbour.
    const Case cases[] = {
        {1, one}, {2, two}, {3, nullptr}, {4, four}, {5, five}, {6, nullptr}, {0, nullptr}, {-4, nullptr},
        {INT_MIN, nullptr}, {INT_MAX, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(database.Get(c.id), c.expected) << "id " << c.id;
    }
}

TEST(StageDatabase, DuplicateIdsPreferTheMatchingPositionThenTheFirstInOrder)
{
    const auto first = Record(2, "first"), second = Record(2, "second");
    // Position 1 holds the second record with id 2: the fast path takes it.
    EXPECT_EQ(Stored({first, second}).Get(2), second);
    // Id 3 has no position in a list of two: the scan takes the first in list order.
    const auto a = Record(3, "a"), b = Record(3, "b");
    EXPECT_EQ(Stored({a, b}).Get(3), a);
}

TEST(StageDatabase, AbsentEntriesAreSkippedByBothPaths)
{
    const auto two = Record(2);
    // Count includes the absent entries, so it gives 3 for a single record. Id 2 is found directly
    // at position 1, while ids 1 and 3 land on null entries that must not be dereferenced.
    const StageDatabase database = Stored({nullptr, two, nullptr});
    EXPECT_EQ(database.Count(), 3);
    EXPECT_EQ(database.Get(1), nullptr);
    EXPECT_EQ(database.Get(2), two);
    EXPECT_EQ(database.Get(3), nullptr);
    // The fast-path position of id 1 holds nothing, so the scan must find it further on.
    const auto one = Record(1);
    EXPECT_EQ(Stored({nullptr, one}).Get(1), one);
}

TEST(StageDatabase, SetContentStoresSortedCopiesAndSkipsAbsentEntries)
{
    auto three = Record(3, "three"), one = Record(1, "one"), two = Record(2, "two");
    StageDatabase database;
    // The list is out of order and has a null in the middle. After sorting and skipping, ids 1, 2
    // and 3 sit at positions 0, 1 and 2, which is what the loop below relies on when it reads
    // index id - 1.
    database.SetContent({three, one, nullptr, two}, "main", 1447, "clean");

    ASSERT_EQ(database.Count(), 3);
    for (int id = 1; id <= 3; ++id) {
        ASSERT_NE(database.Stages()[static_cast<std::size_t>(id - 1)], nullptr);
        EXPECT_EQ(database.Stages()[static_cast<std::size_t>(id - 1)]->id, id);
        // Get hands out the very record the list holds, not a fresh copy for each call.
        EXPECT_EQ(database.Get(id), database.Stages()[static_cast<std::size_t>(id - 1)]);
    }
    EXPECT_NE(database.Get(1), one);  // a copy, not the caller's record
    one->theme = "changed";
    one->layout = "01,10,";
    EXPECT_EQ(database.Get(1)->theme, "one");
    EXPECT_EQ(database.Get(1)->layout, "");

    EXPECT_EQ(database.PlanName(), "main");
    EXPECT_EQ(database.PlanSeed(), 1447);
    EXPECT_EQ(database.ValidationSummary(), "clean");
    // Only the form of the time is checked, since its value depends on when the test runs.
    // regex_match must match the whole text, so extra characters at either end fail too.
    EXPECT_TRUE(std::regex_match(database.GeneratedAtUtc(), std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\dZ)")))
        << database.GeneratedAtUtc();
}

TEST(StageDatabase, SetContentKeepsEqualIdsAndLeavesNothingOfTheOldContent)
{
    StageDatabase database;
    database.SetContent({Record(5), Record(6)}, "old", 1, "old");
    // None of the old ids 5 and 6 may survive this call. The ids 2, 1, 2 come out as 1, 2, 2, so a
    // repeated id is kept and not merged.
    database.SetContent({Record(2, "x"), Record(1), Record(2, "y")}, "new", 2, "new");
    ASSERT_EQ(database.Count(), 3);
    EXPECT_EQ(database.Stages()[0]->id, 1);
    EXPECT_EQ(database.Stages()[1]->id, 2);
    EXPECT_EQ(database.Stages()[2]->id, 2);
    EXPECT_EQ(database.Get(5), nullptr);
    // An empty list is valid content and clears the database, whereas a null in place of the list
    // raises, as the next test shows.
    database.SetContent(std::vector<StagePointer>{}, "empty", 3, "none");
    EXPECT_EQ(database.Count(), 0);
}

TEST(StageDatabase, SetContentWithoutContentRaisesAndChangesNothing)
{
    StageDatabase database;
    database.SetContent({Record(1)}, "main", 9, "clean");
    // Taken before the failing call, so the test can show that the time is left alone along with
    // the other details.
    const std::string writtenAt = database.GeneratedAtUtc();
    try {
        database.SetContent(nullptr, "other", 1, "other");
        FAIL() << "expected ArgumentNullError";
    } catch (const ArgumentNullError& e) {
        EXPECT_EQ(e.ParamName(), "content");
    }
    EXPECT_EQ(database.Count(), 1);
    EXPECT_EQ(database.PlanName(), "main");
    EXPECT_EQ(database.PlanSeed(), 9);
    EXPECT_EQ(database.ValidationSummary(), "clean");
    EXPECT_EQ(database.GeneratedAtUtc(), writtenAt);
}

TEST(StageDatabase, SetValidationSummaryReplacesOnlyTheSummary)
{
    StageDatabase database;
    database.SetContent({Record(1)}, "main", 9, "first");
    const std::string writtenAt = database.GeneratedAtUtc();
    database.SetValidationSummary("second");
    EXPECT_EQ(database.ValidationSummary(), "second");
    EXPECT_EQ(database.PlanName(), "main");
    EXPECT_EQ(database.GeneratedAtUtc(), writtenAt);
    EXPECT_EQ(database.Count(), 1);
}

TEST(StageDatabase, ServesAsTheStageRepository)
{
    StageDatabase database;
    database.SetContent({Record(2), Record(1)}, "main", 1, "");
    // The calls below go through the interface, as game code that knows only the repository would
    // make them.
    const Progression::IStageRepository& repository = database;
    EXPECT_EQ(repository.Count(), 2);
    ASSERT_NE(repository.Get(2), nullptr);
    EXPECT_EQ(repository.Get(2)->id, 2);
    // A record handed out stays valid after the content is replaced.
    const auto held = repository.Get(1);
    database.SetContent(std::vector<StagePointer>{}, "main", 1, "");
    EXPECT_EQ(held->id, 1);
}

}  // namespace
}  // namespace Brimwell::Runtime
