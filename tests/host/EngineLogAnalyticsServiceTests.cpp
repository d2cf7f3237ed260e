/*
 * Checks the text that the analytics sink writes to a log: one information line per event that is
 * not muted, made of the [Analytics] prefix, the event name and key=value pairs in the order
 * given. Events reach the sink through AnalyticsExtensions::Log or directly through LogEvent, and
 * the finished line lands in a recording log that the fixture shares with the sink, where whole
 * lists of lines are compared. The last test sends a daily reward claim down the same path, so the
 * event raised by the service is checked too.
 */
#include "host/EngineLogAnalyticsService.h"

#include "core/Errors.h"
#include "game/analytics/AnalyticsExtensions.h"
#include "game/rewards/DailyRewardService.h"
#include "tests/game/support/StoreFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Brimwell::Runtime {
namespace {

class RecordingLog final : public ILog {
public:
    std::vector<std::string> info, warnings, errors;
    // The view is copied into an owned string, since the text behind it need not outlive the call.
    void Info(std::string_view line) override { info.emplace_back(line); }
    void Warning(std::string_view line) override { warnings.emplace_back(line); }
    void Error(std::string_view line) override { errors.emplace_back(line); }
};

using Lines = std::vector<std::string>;
using Analytics::AnalyticsExtensions;

struct EngineLogAnalyticsTest : testing::Test {
    // Must stay declared before the sink: members are initialised in declaration order, and the
    // sink is built from this pointer.
    std::shared_ptr<RecordingLog> log = std::make_shared<RecordingLog>();
    EngineLogAnalyticsService sink{log, {"move_made"}};
};

TEST_F(EngineLogAnalyticsTest, WritesOneInformationLinePerEventWithParametersInOrder)
{
    AnalyticsExtensions::Log(&sink, "stage_started", {{"stage_id", 12}});
    AnalyticsExtensions::Log(&sink, "stage_failed",
                             {{"stage_id", 3}, {"reason", "quit"}, {"moves", 9}, {"seconds", 12.0}});
    AnalyticsExtensions::Log(&sink, "rewarded_ad_completed", {{"placement", "hint"}, {"success", false}});
    EXPECT_EQ(log->info, (Lines{
                             "[Analytics] stage_started stage_id=12",
                             "[Analytics] stage_failed stage_id=3 reason=quit moves=9 seconds=12",
                             "[Analytics] rewarded_ad_completed placement=hint success=False",
                         }));
    EXPECT_TRUE(log->warnings.empty());
    EXPECT_TRUE(log->errors.empty());
}

TEST_F(EngineLogAnalyticsTest, EventWithoutParametersHasNoTrailingBlank)
{
    sink.LogEvent("game_started", nullptr);
    AnalyticsExtensions::Log(&sink, "game_started");
    Analytics::AnalyticsParameterMap unset;
    // A key with an unset value still appears in the line, with nothing after its equals sign.
    unset.Set("stage_id", Analytics::AnalyticsValue());
    sink.LogEvent("game_started", &unset);
    EXPECT_EQ(log->info, (Lines{"[Analytics] game_started", "[Analytics] game_started",
                                "[Analytics] game_started stage_id="}));
}

TEST_F(EngineLogAnalyticsTest, MutedNamesMatchExactly)
{
    AnalyticsExtensions::Log(&sink, "move_made", {{"stage_id", 1}, {"from", 0}, {"to", 2}, {"amount", 1}});
    EXPECT_TRUE(log->info.empty());
    EXPECT_TRUE(sink.IsMuted("move_made"));
    // Differs from the muted name only in case, so it is still written.
    AnalyticsExtensions::Log(&sink, "Move_Made", {{"amount", 1}});
    EXPECT_EQ(log->info, (Lines{"[Analytics] Move_Made amount=1"}));

    EngineLogAnalyticsService unmuted(log);
    EXPECT_FALSE(unmuted.IsMuted("move_made"));
}

TEST_F(EngineLogAnalyticsTest, RequiresALog)
{
    try {
        EngineLogAnalyticsService(nullptr);
        FAIL() << "no error";
    } catch (const ArgumentNullError& error) {
        EXPECT_EQ(error.ParamName(), "log");
    }
}

TEST_F(EngineLogAnalyticsTest, DailyRewardClaimAsTheDevelopmentLogShowsIt)
{
    Testing::StoreFixture fixture;
    fixture.Data().streak.current = 4;
    Economy::Wallet wallet(*fixture.store);
    // Shared ownership is needed here because the reward service takes the sink as a shared
    // pointer.
    auto shared = std::make_shared<EngineLogAnalyticsService>(log, std::vector<std::string>{"move_made"});
    DailyRewards::DailyRewardService rewards(nullptr, *fixture.store, wallet, fixture.clock, shared);
    ASSERT_EQ(rewards.Claim(true), 200);
    EXPECT_EQ(log->info, (Lines{"[Analytics] daily_reward_claimed day=1 coins=200 doubled=True streak=4"}));
}

}  // namespace
}  // namespace Brimwell::Runtime
