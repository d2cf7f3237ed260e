/*
 * Checks how the daily activity streak grows, breaks and is stored, using calendar day numbers
 * instead of elapsed hours. A test moves the clock or overwrites the stored last day, current
 * streak and best streak, then calls RecordActivity. That call changes the stored values at most
 * once a day and leaves saving to the caller, while CurrentStreak only judges the stored values
 * against today.
 */
#include "game/rewards/StreakService.h"

#include "core/Errors.h"
#include "game/clock/CalendarDays.h"
#include "tests/game/support/StoreFixture.h"

#include <gtest/gtest.h>

#include <limits>

namespace Brimwell::DailyRewards {
namespace {

using Core::CalendarDays;
using Core::TimeSpan;
constexpr std::int32_t Int32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t Int32Min = std::numeric_limits<std::int32_t>::min();

struct StreakTest : testing::Test {
    // Day 10 after the epoch, late in the evening.
    Testing::StoreFixture fixture{CalendarDays::StartOfDay(10) + TimeSpan::FromHours(23)};
    // Takes the store and clock of the fixture above, so it must stay declared after it.
    StreakService streak{*fixture.store, fixture.clock};

    // Lands at 00:05, just inside the day, where a mistake at the day boundary would show.
    void GoToDay(std::int32_t day)
    {
        fixture.clock->SetLocalNow(CalendarDays::StartOfDay(day) + TimeSpan::FromMinutes(5));
    }
};

TEST_F(StreakTest, ConsecutiveDaysGrowAndAGapRestarts)
{
    EXPECT_EQ(streak.CurrentStreak(), 0);
    for (const std::int32_t day : {10, 11, 12}) {
        GoToDay(day);
        EXPECT_TRUE(streak.RecordActivity());
        EXPECT_FALSE(streak.RecordActivity());  // once per day
    }
    EXPECT_EQ(streak.CurrentStreak(), 3);
    EXPECT_TRUE(fixture.store->IsDirty());
    EXPECT_EQ(fixture.saves->SaveCount(), 0);  // the caller saves

    GoToDay(13);
    EXPECT_EQ(streak.CurrentStreak(), 3);  // today may still continue it
    GoToDay(14);
    EXPECT_EQ(streak.CurrentStreak(), 0);  // a whole day was skipped
    EXPECT_EQ(fixture.Data().streak.current, 3);  // stored value unchanged until the next activity
    EXPECT_TRUE(streak.RecordActivity());
    EXPECT_EQ(streak.CurrentStreak(), 1);
    EXPECT_EQ(streak.BestStreak(), 3);
}

TEST_F(StreakTest, DayChangesAtLocalMidnightNotAfterTwentyFourHours)
{
    ASSERT_TRUE(streak.RecordActivity());  // day 10 at 23:00
    // Two hours later the day number has gone from 10 to 11, and that alone makes the second
    // activity count.
    fixture.clock->Advance(TimeSpan::FromHours(2));  // day 11 at 01:00
    EXPECT_TRUE(streak.RecordActivity());
    EXPECT_EQ(streak.CurrentStreak(), 2);
}

TEST_F(StreakTest, ClockSetBackCountsNothing)
{
    GoToDay(20);
    ASSERT_TRUE(streak.RecordActivity());
    // Clears the dirty flag set by the first activity, so the check below shows that the refused
    // one on day 18 wrote nothing.
    fixture.store->SaveNow();
    GoToDay(18);
    EXPECT_FALSE(streak.RecordActivity());
    EXPECT_FALSE(fixture.store->IsDirty());
    EXPECT_EQ(streak.CurrentStreak(), 1);
}

TEST_F(StreakTest, ExtremeStoredValuesNeitherThrowNorOverflow)
{
    GoToDay(10);
    // The values are last day, current and best. Day 10 follows day 9, so the streak would grow by
    // one, but it stays at the limit.
    fixture.Data().streak = {9, Int32Max, Int32Max};
    EXPECT_TRUE(streak.RecordActivity());
    EXPECT_EQ(streak.CurrentStreak(), Int32Max);
    EXPECT_EQ(streak.BestStreak(), Int32Max);

    fixture.Data().streak = {Int32Max, 4, 4};  // a last day far in the future
    EXPECT_FALSE(streak.RecordActivity());
    EXPECT_EQ(streak.CurrentStreak(), 4);

    // The gap from this day to day 10 is 2147483658, more than 32 bits can hold with a sign; it
    // must still count as a missed day.
    fixture.Data().streak = {Int32Min, 4, 4};
    EXPECT_EQ(streak.CurrentStreak(), 0);
    EXPECT_TRUE(streak.RecordActivity());
    EXPECT_EQ(streak.CurrentStreak(), 1);

    // Dates before 2000 have negative day numbers; yesterday is still yesterday.
    fixture.Data().streak = {-2, 5, 5};
    GoToDay(-1);
    EXPECT_TRUE(streak.RecordActivity());
    EXPECT_EQ(streak.CurrentStreak(), 6);
}

TEST(StreakService, RequiresAClock)
{
    Testing::StoreFixture fixture;
    try {
        StreakService(*fixture.store, nullptr);
        FAIL() << "no error";
    } catch (const ArgumentNullError& error) {
        EXPECT_EQ(error.ParamName(), "clock");
    }
}

}  // namespace
}  // namespace Brimwell::DailyRewards
