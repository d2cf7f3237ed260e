/*
 * Plays stages to their end and checks what one clear sets off: coins, achievements, designs,
 * statistics, a single save and then the StageCompleted event. Most tests start with BootAndStart,
 * solve the board with PlayStoredSolution and read the result from LastOutcome, the wallet, the
 * analytics sink and the last written record. The later tests cover what follows a clear, namely
 * the bonus coins for a rewarded advertisement and the interstitial before moving on, where the
 * test decides when and how often the advertisement answers. Starting another stage drops the last
 * outcome, so a test reads it before going on.
 */
#include "tests/game/flow/FlowHarness.h"

#include "game/cosmetics/CosmeticUnlock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Brimwell::Core {
namespace {

using Testing::FlowHarness;
using S = GameState;

// Gives expected lists the same element type as the recorded ones, so EXPECT_EQ can compare and
// print them whole.
std::vector<std::string> Strings(std::initializer_list<const char*> items) { return {items.begin(), items.end()}; }

// Follows the money from the 200 starting coins: the clear pays 10 plus a star bonus of 10, giving
// 220, and two achievements pay 50 each, giving 270 and then 320.
TEST(GameFlowCompletion, AFirstThreeStarClearOfStageOne)
{
    FlowHarness h;
    h.BootAndStart(1);
    // A half second on purpose: the outcome and the statistics must keep 12.5 while the analytics
    // event carries a rounded value.
    h.flow->Tick(12.5);
    std::vector<std::string> seen;
    // Both handlers write into one list, so the order of payments relative to the completion event
    // can be compared in one go.
    h.wallet.BalanceChanged.Add([&](std::int64_t, std::int64_t next, const std::string& source) {
        seen.push_back(source + " " + std::to_string(next));
    });
    h.flow->StageCompleted.Add([&](const StageOutcome& outcome) {
        seen.push_back("completed");
        // The handler runs inside the solving pour, so state, outcome and save must already be in
        // place when it is called.
        EXPECT_EQ(h.states.Current(), S::StageCompleted);
        ASSERT_NE(h.flow->LastOutcome(), nullptr);
        EXPECT_EQ(&outcome, h.flow->LastOutcome().get());
        EXPECT_FALSE(h.store.IsDirty());  // saved before the event
    });
    // Counted after the tick, which could itself autosave. No frame runs during the solution, so
    // any further save comes from the clear.
    const int saves = h.Saves();

    h.PlayStoredSolution();

    // The clear's coins, then the two achievements it reaches with their own coins, then the event.
    EXPECT_EQ(seen, Strings({"stage_complete 220", "achievement_first_sort 270", "achievement_stars_1 320", "completed"}));
    const auto outcome = h.flow->LastOutcome();
    ASSERT_NE(outcome, nullptr);
    EXPECT_EQ(outcome->StageId, 1);
    EXPECT_EQ(outcome->Tier, Puzzle::DifficultyTier::Tutorial);
    EXPECT_EQ(outcome->Moves, 7);
    EXPECT_EQ(outcome->MinimumMoves, 7);
    EXPECT_EQ(outcome->Stars, 3);
    EXPECT_EQ(outcome->PreviousStars, 0);
    EXPECT_EQ(outcome->Coins, 20);
    // Part of the 20 coins above, not an addition to them.
    EXPECT_EQ(outcome->StarBonus, 10);
    EXPECT_TRUE(outcome->FirstCompletion);
    EXPECT_TRUE(outcome->NewBestMoves);
    EXPECT_EQ(outcome->UnlockedStage, 0);  // stage 2 was open already
    EXPECT_DOUBLE_EQ(outcome->Seconds, 12.5);
    // The offer leaves the star bonus out: 20 - 10 = 10.
    EXPECT_EQ(outcome->BonusCoinsOffer, 10);
    EXPECT_FALSE(outcome->BonusClaimed);
    std::vector<std::string> achievementIds;
    for (const auto& achievement : outcome->Achievements) achievementIds.push_back(achievement.id);
    EXPECT_EQ(achievementIds, Strings({"first_sort", "stars_1"}));
    EXPECT_TRUE(outcome->Cosmetics.empty());  // the first stage reward is at stage 20

    const auto* completed = h.analytics.Last("stage_completed");
    ASSERT_NE(completed, nullptr);
    EXPECT_EQ(completed->Keys(), Strings({"stage_id", "tier", "moves", "minimum_moves", "stars", "seconds", "undos_used",
                                          "hints_used", "extra_bottles", "restarts", "coins"}));
    std::vector<std::string> values;
    for (const auto& [key, value] : *completed) values.push_back(value.ToString());
    // The seconds read 12 because 12.5 rounds to the even neighbour.
    EXPECT_EQ(values, Strings({"1", "Tutorial", "7", "7", "3", "12", "0", "0", "0", "0", "20"}));
    // The text \"12\" would look the same for an integer, so the kind is checked separately.
    EXPECT_EQ(completed->Find("seconds")->GetKind(), Analytics::AnalyticsValue::Kind::Double);

    // One save, at once, holding the whole clear.
    ASSERT_EQ(h.Saves(), saves + 1);
    // Reads the stored record rather than the live data, which would look right even if the save
    // had come too early.
    const Save::PlayerData& written = h.storeFixture.saves->saved.back();
    // The achievement coins are included, so the achievements were paid before the write.
    EXPECT_EQ(written.coins, 320);
    EXPECT_EQ(written.unlockedAchievements, Strings({"first_sort", "stars_1"}));
    ASSERT_NE(written.FindStage(1), nullptr);
    EXPECT_EQ(written.FindStage(1)->bestStars, 3);
    EXPECT_TRUE(written.FindStage(1)->clearedWithoutHints);
    EXPECT_TRUE(written.FindStage(1)->clearedWithoutUndo);
    EXPECT_EQ(written.statistics.totalCompletions, 1);
    EXPECT_EQ(written.statistics.stagesWithoutHints, 1);
    EXPECT_EQ(written.statistics.stagesWithoutUndo, 1);
    EXPECT_EQ(written.statistics.bottlesFilled, 3);
    EXPECT_DOUBLE_EQ(written.statistics.playSeconds, 12.5);
    EXPECT_EQ(written.adPacing.completionsSinceInterstitial, 1);
    // A solved play must leave no snapshot behind, or the player would be offered a finished board
    // to resume.
    EXPECT_FALSE(written.activeSession.has_value());
    EXPECT_EQ(h.flow->ResumableStageId(), 0);
}

// Clears stage 1 twice, the second time with a hint, to separate what is counted on every clear
// from what is counted once per stage.
TEST(GameFlowCompletion, AReplayPaysTheReplayRewardAndKeepsTheFirstClearMarks)
{
    FlowHarness h;
    h.BootAndStart(1);
    h.PlayStoredSolution();

    ASSERT_TRUE(h.flow->StartStage(1, false));
    // Makes the second clear worse than the first; the hint-free count must neither grow nor be
    // taken back.
    h.flow->Session()->RecordHintUsed();
    h.PlayStoredSolution();

    const auto outcome = h.flow->LastOutcome();
    ASSERT_NE(outcome, nullptr);
    EXPECT_FALSE(outcome->FirstCompletion);
    EXPECT_EQ(outcome->PreviousStars, 3);
    EXPECT_EQ(outcome->Coins, 2);  // a fifth of the base, no star bonus again
    EXPECT_EQ(outcome->StarBonus, 0);
    EXPECT_EQ(outcome->BonusCoinsOffer, 2);
    EXPECT_FALSE(outcome->NewBestMoves);
    // 320 after the first clear plus 2 for the replay.
    EXPECT_EQ(h.wallet.Balance(), 322);
    EXPECT_TRUE(outcome->Achievements.empty());
    EXPECT_EQ(h.Data().statistics.totalCompletions, 2);
    EXPECT_EQ(h.Data().statistics.stagesWithoutHints, 1);  // counted on the first hint-free clear only
    EXPECT_EQ(h.Data().statistics.stagesWithoutUndo, 1);
    // Filled bottles add up over clears, 3 + 3, unlike the two counters above.
    EXPECT_EQ(h.Data().statistics.bottlesFilled, 6);
}

// Separates having reached the reward stage from earning the reward: a replay at that point grants
// nothing, while the next first clear hands over what is due.
TEST(GameFlowCompletion, StageRewardDesignsComeOnlyWithAFirstClear)
{
    FlowHarness h;
    h.BootAndStart(1);
    h.PlayStoredSolution();
    // Stages up to 20 count as cleared (an older save) while the stage-20 designs are not owned yet.
    h.Data().highestUnlockedStage = 21;
    // The highest cleared stage is the highest unlocked one less one, so 21 gives 20 and the
    // stage-20 designs are due.
    ASSERT_EQ(h.progression.HighestClearedStage(), 20);

    ASSERT_TRUE(h.flow->StartStage(1, false));
    h.PlayStoredSolution();
    EXPECT_FALSE(h.flow->LastOutcome()->FirstCompletion);
    EXPECT_TRUE(h.flow->LastOutcome()->Cosmetics.empty());
    EXPECT_EQ(h.analytics.Count("cosmetic_unlocked"), 0);

    // Three designs owned before the clear: the two it grants make five, which the achievements of
    // the same clear must already see.
    auto& owned = h.Data().ownedCosmetics;
    for (const auto& item : h.cosmetics->Catalog().All()) {
        if (owned.size() >= 3) break;
        // Designs unlocked by stages are skipped, otherwise the clear below might have fewer than
        // two left to grant.
        if (item.unlock != Cosmetics::CosmeticUnlock::Stage && !h.cosmetics->IsOwned(item.id)) owned.push_back(item.id);
    }
    ASSERT_EQ(owned.size(), 3u);

    // Stage 2 has no clear of its own yet, so this is a first completion although the unlocked
    // stage is already 21.
    ASSERT_TRUE(h.flow->StartStage(2, false));
    h.PlayStoredSolution();
    const auto outcome = h.flow->LastOutcome();
    ASSERT_TRUE(outcome->FirstCompletion);
    ASSERT_EQ(outcome->Cosmetics.size(), 2u);  // the background and the bottle skin of stage 20
    for (const auto& design : outcome->Cosmetics) {
        EXPECT_EQ(design.unlockStage, 20);
        EXPECT_TRUE(h.cosmetics->IsOwned(design.id)) << design.id;
    }
    EXPECT_EQ(h.analytics.Count("cosmetic_unlocked"), 2);
    std::vector<std::string> achievementIds;
    for (const auto& achievement : outcome->Achievements) achievementIds.push_back(achievement.id);
    // Searched for rather than compared as a whole list, since the same clear may reach other
    // achievements too.
    EXPECT_NE(std::find(achievementIds.begin(), achievementIds.end(), "designs_5"), achievementIds.end());
}

TEST(GameFlowCompletion, ACompletedExtraBottleCountsAsFilled)
{
    FlowHarness h;
    auto& play = h.BootAndStart(1);
    ASSERT_TRUE(play.AddExtraBottle());  // container 5 takes the part of container 3
    // The pours solve the board with container 5 as a target; the last one, from 2 to 5, completes
    // it.
    for (const auto& [from, to] : std::vector<std::pair<int, int>>{{0, 5}, {2, 0}, {1, 2}, {1, 5}, {0, 1}, {2, 0}, {2, 5}}) {
        h.Pour(from, to);
    }
    // The reference is still valid here because the flow keeps a solved session for the result
    // screen.
    ASSERT_TRUE(play.IsSolved());
    ASSERT_TRUE(play.Board().IsComplete(5));
    // Three filled bottles, one of them the extra one; leaving it out would give 2.
    EXPECT_EQ(h.Data().statistics.bottlesFilled, 3);
    EXPECT_EQ(h.flow->LastOutcome()->Stars, 2);  // an extra bottle caps the stars
    EXPECT_EQ(h.analytics.Last("stage_completed")->Find("extra_bottles")->AsInt(), 1);
}

// A multiplier of 1 adds nothing, and 0 or a negative one must not turn into a negative offer. The
// claim is then refused at once, without requesting an advertisement.
TEST(GameFlowCompletion, NoBonusOfferWithoutAMultiplierAboveOne)
{
    for (const int multiplier : {1, 0, -3}) {
        FlowHarness h;
        // Set after the harness is built, yet it reaches the flow because Services() passes the
        // config by pointer.
        h.economyConfig.rewardedCompletionMultiplier = multiplier;
        h.BootAndStart(1);
        h.PlayStoredSolution();
        EXPECT_EQ(h.flow->LastOutcome()->BonusCoinsOffer, 0);
        std::vector<bool> answers;
        h.flow->ClaimBonusCoins([&](bool success) { answers.push_back(success); });
        EXPECT_EQ(answers, std::vector<bool>{false});
        EXPECT_TRUE(h.ads.rewardedPlacements.empty());
        EXPECT_EQ(h.wallet.Balance(), 320);
    }
}

// Goes through the ways a claim can fail before one succeeds. Each claim adds one entry to
// `answers`, so the list of three refusals and one success at the end also shows that the repeated
// answer was not reported again.
TEST(GameFlowCompletion, TheBonusIsPaidOnceForASuccessfulAdvertisement)
{
    FlowHarness h;
    h.BootAndStart(1);
    std::vector<bool> answers;
    const auto record = [&](bool success) { answers.push_back(success); };

    h.flow->ClaimBonusCoins(record);  // no outcome yet
    EXPECT_EQ(answers, std::vector<bool>{false});
    h.PlayStoredSolution();

    h.ads.rewardedAvailable = false;
    h.flow->ClaimBonusCoins(record);
    EXPECT_EQ(answers, (std::vector<bool>{false, false}));
    h.ads.rewardedAvailable = true;

    h.flow->ClaimBonusCoins(record);
    ASSERT_EQ(h.ads.rewardedPlacements, Strings({"double_coins"}));
    EXPECT_EQ(h.analytics.Last("rewarded_ad_started")->Find("placement")->AsText(), "double_coins");
    // A cancelled advertisement does not use up the offer, so the claim below can ask again.
    h.ads.AnswerRewarded(false);  // cancelled: nothing paid
    EXPECT_EQ(h.wallet.Balance(), 320);

    h.flow->ClaimBonusCoins(record);
    // Taken before the next stage starts, so the single extra save expected below covers both that
    // start and the payment.
    const int saves = h.Saves();
    // The answer comes late, after the next stage started: it is still the outcome it was asked for.
    ASSERT_TRUE(h.flow->StartNextStage());
    h.ads.AnswerRewarded(true);
    // 320 + 10: the bonus of stage 1 is paid although stage 2 is already running.
    EXPECT_EQ(h.wallet.Balance(), 330);
    EXPECT_EQ(h.Data().statistics.rewardedAdsWatched, 1);
    EXPECT_EQ(h.Saves(), saves + 1);
    EXPECT_EQ(h.storeFixture.saves->saved.back().coins, 330);
    h.ads.AnswerRewarded(true);  // a second answer pays nothing
    EXPECT_EQ(h.wallet.Balance(), 330);
    EXPECT_EQ(answers, (std::vector<bool>{false, false, false, true}));
}

// Covers a new claim after a paid one, whereas the test above repeats the answer to a single
// claim.
TEST(GameFlowCompletion, ClaimingASecondTimeAnswersWithoutPaying)
{
    FlowHarness h;
    h.BootAndStart(1);
    h.PlayStoredSolution();
    std::vector<std::string> paid;
    h.wallet.BalanceChanged.Add([&](std::int64_t previous, std::int64_t next, const std::string& source) {
        // Records the difference, 330 - 320 = 10, so the entry shows the amount paid and not the
        // balance.
        paid.push_back(source + " " + std::to_string(next - previous));
    });
    std::vector<bool> answers;
    h.flow->ClaimBonusCoins([&](bool success) { answers.push_back(success); });
    h.ads.AnswerRewarded(true);
    EXPECT_EQ(paid, Strings({"stage_bonus_ad 10"}));
    h.flow->ClaimBonusCoins([&](bool success) { answers.push_back(success); });
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
    // Still one request: the second claim is refused before an advertisement is shown.
    EXPECT_EQ(h.ads.rewardedPlacements.size(), 1u);
    EXPECT_EQ(h.wallet.Balance(), 330);
    EXPECT_TRUE(h.flow->LastOutcome()->BonusClaimed);
}

// One way the interstitial can end. `shownLogged` also decides the expected pacing counter: reset
// to 0 after a shown advertisement, otherwise left at 4.
struct ContinueCase {
    const char* name;
    bool throwOnShow;
    std::vector<int> answers;  // -1 for none, else the shown flag of each answer in turn
    int continuations;
    int shownLogged;
};

TEST(GameFlowCompletion, ContinueFromResultRunsTheContinuationExactlyOnce)
{
    const ContinueCase cases[] = {
        {"shown", false, {1}, 1, 1},
        {"not shown", false, {0}, 1, 0},
        {"answered twice", false, {1, 1}, 1, 1},
        {"never answered", false, {}, 0, 0},
        {"show raises", true, {}, 1, 0},
    };
    for (const ContinueCase& c : cases) {
        SCOPED_TRACE(c.name);
        FlowHarness h;
        // The default pace: from stage 8 on, every fourth clear.
        h.Data().adPacing.completionsSinceInterstitial = 3;
        h.BootAndStart(8);
        h.PlayStoredSolution();
        h.ads.throwOnShow = c.throwOnShow;

        int continued = 0;
        h.flow->ContinueFromResult([&] { ++continued; });
        // A show that raises has stored no callback, so the flow itself must carry on; otherwise
        // the player would be stuck on the result screen.
        if (!c.throwOnShow) {
            ASSERT_EQ(h.ads.interstitialAnswers.size(), 1u);
            EXPECT_EQ(continued, 0);  // waits for the advertisement to close
        }
        // Each pass calls the same newest callback, so {1, 1} answers one request twice.
        for (const int shown : c.answers) h.ads.AnswerInterstitial(shown != 0);

        EXPECT_EQ(continued, c.continuations);
        EXPECT_EQ(h.analytics.Count("interstitial_shown"), c.shownLogged);
        // An advertisement that was not shown leaves the count at 4, so it stays due.
        EXPECT_EQ(h.Data().adPacing.completionsSinceInterstitial, c.shownLogged != 0 ? 0 : 4);
        if (c.shownLogged != 0) {
            const auto* shown = h.analytics.Last("interstitial_shown");
            EXPECT_EQ(shown->Keys(), Strings({"stage_id", "placement"}));
            EXPECT_EQ(shown->Find("stage_id")->AsInt(), 8);
            EXPECT_EQ(shown->Find("placement")->AsText(), "stage_break");
        }
    }
}

TEST(GameFlowCompletion, ContinueWithoutADueInterstitialRunsAtOnce)
{
    FlowHarness h;
    h.flow->Boot();
    int continued = 0;
    h.flow->ContinueFromResult([&] { ++continued; });  // no outcome: stage 0, never eligible
    // An empty continuation is accepted, and the count stays at 1.
    h.flow->ContinueFromResult(nullptr);
    EXPECT_EQ(continued, 1);
    EXPECT_TRUE(h.ads.interstitialAnswers.empty());
}

// The next stage starts while the flow is still handling the last tap of the old play. The flow
// must not write the old stage's result state or outcome over the new one afterwards.
TEST(GameFlowCompletion, AHandlerMayStartTheNextStageFromInsideTheSolvingPour)
{
    FlowHarness h;
    h.BootAndStart(1);
    std::vector<int> started;
    // Added after stage 1 started, so only stage 2 appears in the list.
    h.flow->SessionStarted.Add([&](const auto& play) { started.push_back(play->Stage().id); });
    h.flow->StageCompleted.Add([&](const StageOutcome&) { EXPECT_TRUE(h.flow->StartNextStage()); });

    h.PlayStoredSolution();

    EXPECT_EQ(started, std::vector<int>{2});
    EXPECT_EQ(h.states.Current(), S::Playing);
    EXPECT_EQ(h.flow->Session()->Stage().id, 2);
    EXPECT_EQ(h.flow->LastOutcome(), nullptr);
    EXPECT_EQ(h.analytics.Count("stage_completed"), 1);
}

}  // namespace
}  // namespace Brimwell::Core
