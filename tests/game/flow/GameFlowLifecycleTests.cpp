/*
 * Drives the flow through boot, starting, pausing, restarting, leaving and going back, and checks
 * what each step does to the state machine, the session, the stored snapshot, the statistics and
 * the analytics. Most tests boot a new harness, start a stage and compare these before and after
 * one call. Handlers on the flow's events record order and count, and are added after the set-up
 * steps whose events should not be recorded. Several tests keep a pointer to a play the flow has
 * dropped, to show that later taps on it no longer reach the statistics.
 */
#include "tests/game/flow/FlowHarness.h"

#include "core/Errors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Brimwell::Core {
namespace {

using Testing::FlowHarness;
using S = GameState;

std::vector<std::string> Strings(std::initializer_list<const char*> items) { return {items.begin(), items.end()}; }

// Takes one service out of an otherwise complete bundle. The constructor must throw, naming the
// missing field, so the mistake appears at construction and not at first use.
TEST(GameFlow, EveryServiceIsRequired)
{
    FlowHarness h;
    auto services = h.Services();
    services.Wallet = nullptr;
    try {
        GameFlow flow(services);
        FAIL() << "no error";
    } catch (const ArgumentNullError& error) {
        EXPECT_EQ(error.ParamName(), "services.Wallet");
    }
}

TEST(GameFlow, BootOnANewPlayerLogsMovesHomeAndSavesTheDirtyStart)
{
    FlowHarness h(1);
    h.flow->Boot();

    EXPECT_EQ(h.states.Current(), S::Home);
    ASSERT_EQ(h.EventNames(), Strings({"game_started"}));
    EXPECT_EQ(h.analytics.Last("game_started")->Find("stage_id")->AsInt(), 1);
    EXPECT_EQ(h.Saves(), 1);  // the first activity of the streak dirtied the data
    EXPECT_FALSE(h.store.IsDirty());

    h.flow->Boot();  // a second boot on the same day finds nothing to save
    EXPECT_EQ(h.Saves(), 1);
}

// Each case tries to replace a running play of stage 2. A refusal must come before the old play is
// touched, so the session, the state, the event count and the ended count all stay as they were.
TEST(GameFlow, StartStageRefusalsChangeNothing)
{
    struct Case {
        const char* name;
        int stageId;
        bool fromLoadingStage;
    };
    const Case cases[] = {
        {"locked", 3, false},
        {"unknown", 41, false},
        {"malformed", Testing::MalformedStageId, false},
        {"while loading", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the locked case gets a low limit. With 41 stages open, stage 41 is refused because
        // the repository ends at 40, and the malformed stage because it cannot be built.
        FlowHarness h(c.stageId == 3 ? 2 : 41);
        h.flow->Boot();
        ASSERT_TRUE(h.flow->StartStage(2, false));
        const auto before = h.flow->Session();
        if (c.fromLoadingStage) {
            // Puts the state machine into loading by hand; stage 1 could otherwise be started, so
            // only the state can cause this refusal.
            h.states.TryTransition(S::LoadingStage);
        }
        const S state = h.states.Current();
        int ended = 0;
        h.flow->SessionEnded.Add([&](const auto&) { ++ended; });
        const auto eventCount = h.analytics.Events().size();

        EXPECT_FALSE(h.flow->StartStage(c.stageId, false));

        // Compares pointers: the very same play must go on, not a new one of the same stage.
        EXPECT_EQ(h.flow->Session(), before);
        EXPECT_EQ(h.states.Current(), state);
        EXPECT_EQ(ended, 0);
        EXPECT_EQ(h.analytics.Events().size(), eventCount);
    }
}

TEST(GameFlow, AStageThatCannotBeBuiltIsLoggedNotThrown)
{
    FlowHarness h;
    h.flow->Boot();
    // The inner check looks at the returned value and the outer one at exceptions, so both parts
    // of the contract are tested in one call.
    EXPECT_NO_THROW(EXPECT_FALSE(h.flow->StartStage(Testing::MalformedStageId, true)));
    ASSERT_EQ(h.log.size(), 1u);
    EXPECT_NE(h.log[0].find("Stage 11 could not be started"), std::string::npos) << h.log[0];
    EXPECT_EQ(h.states.Current(), S::Home);
    EXPECT_EQ(h.flow->Session(), nullptr);
}

// Fixes the order other code may rely on: loading begins, the old play ends, the new play reaches
// its final state, and only then is it announced. The stuck stage shows this best, as it passes
// through Playing to StageFailed before the announcement.
TEST(GameFlow, StartStageEndsTheOldPlayAndAnnouncesTheNewOneAfterItsStates)
{
    FlowHarness h;
    h.flow->Boot();
    ASSERT_TRUE(h.flow->StartStage(1, false));
    const auto first = h.flow->Session();

    std::vector<std::string> seen;
    h.states.StateChanged.Add([&](S, S to) { seen.push_back("state " + ToString(to)); });
    h.flow->SessionEnded.Add([&](const auto& play) {
        seen.push_back("ended " + std::to_string(play->Stage().id));
        // The flow has already let go of the old play here, so a handler has to use the play it is
        // given.
        EXPECT_EQ(h.flow->Session(), nullptr);
    });
    h.flow->SessionStarted.Add([&](const auto& play) {
        seen.push_back("started " + std::to_string(play->Stage().id));
        // The event is logged first, so anything a handler logs comes after it.
        EXPECT_EQ(h.analytics.Events().back().first, "stage_started");
    });

    ASSERT_TRUE(h.flow->StartStage(Testing::StuckStageId, false));
    const std::vector<std::string> expected{"state LoadingStage", "ended 1", "state Playing", "state StageFailed",
                                            "started 12"};
    EXPECT_EQ(seen, expected);
    const auto* started = h.analytics.Last("stage_started");
    EXPECT_EQ(started->Keys(), Strings({"stage_id", "tier"}));
    EXPECT_EQ(started->Find("tier")->AsText(), "Tutorial");

    // The old play is no longer followed.
    first->Tap(0);
    first->Tap(3);
    EXPECT_EQ(h.Data().statistics.totalMoves, 0);
}

// Walks one snapshot of stage 1 through four starts. Starting a stage does not remove it, which is
// why the later steps can still use and alter it.
TEST(GameFlow, ResumeRestoresOnlyTheSnapshotOfTheSameStage)
{
    FlowHarness h;
    h.BootAndStart(1);
    h.Pour(0, 3);
    h.Pour(2, 0);
    h.flow->PersistSession();
    ASSERT_TRUE(h.Data().activeSession.has_value());
    EXPECT_EQ(h.flow->ResumableStageId(), 1);

    ASSERT_TRUE(h.flow->StartStage(2, true));  // another stage: fresh, and the snapshot stays
    EXPECT_EQ(h.flow->Session()->MoveCount(), 0);
    ASSERT_TRUE(h.Data().activeSession.has_value());
    EXPECT_EQ(h.Data().activeSession->stageId, 1);

    ASSERT_TRUE(h.flow->StartStage(1, true));
    // The two pours made before the snapshot.
    EXPECT_EQ(h.flow->Session()->MoveCount(), 2);
    // Without the resume flag the snapshot is ignored even though its stage matches.
    ASSERT_TRUE(h.flow->StartStage(1, false));
    EXPECT_EQ(h.flow->Session()->MoveCount(), 0);

    // A snapshot that no longer fits its stage gives a fresh play of it.
    h.Data().activeSession->board = "000,111,222,,";
    ASSERT_TRUE(h.flow->StartStage(1, true));
    EXPECT_EQ(h.flow->Session()->MoveCount(), 0);
}

// The snapshot is set by hand, so no play is needed. The limit is inclusive: with three stages
// open, 3 can be resumed and 5 cannot.
TEST(GameFlow, ResumableStageIdNeedsAStoredUnlockedStage)
{
    FlowHarness h(3);
    EXPECT_EQ(h.flow->ResumableStageId(), 0);
    h.Data().activeSession = Save::SessionSnapshot{};
    EXPECT_EQ(h.flow->ResumableStageId(), 0);  // stage id 0 counts as none
    h.Data().activeSession->stageId = 5;
    EXPECT_EQ(h.flow->ResumableStageId(), 0);  // locked
    h.Data().activeSession->stageId = 3;
    EXPECT_EQ(h.flow->ResumableStageId(), 3);
}

TEST(GameFlow, PauseAndResumeActOnlyWhereTheyMayAndKeepTheStuckState)
{
    FlowHarness h;
    h.flow->Boot();
    h.flow->Pause();  // home screen: nothing
    EXPECT_EQ(h.states.Current(), S::Home);

    ASSERT_TRUE(h.flow->StartStage(1, false));
    auto play = h.flow->Session();
    // A single tap leaves bottle 0 selected, which gives the pause something to clear.
    play->Tap(0);
    ASSERT_EQ(play->SelectedContainer(), 0);
    h.flow->Resume();  // not paused: nothing
    EXPECT_EQ(h.states.Current(), S::Playing);

    h.flow->Pause();
    EXPECT_EQ(h.states.Current(), S::Paused);
    EXPECT_TRUE(play->IsPaused());
    // -1 means no selection. Without this, the first tap after resuming could pour from a bottle
    // picked before the pause.
    EXPECT_EQ(play->SelectedContainer(), -1);
    ASSERT_TRUE(h.Data().activeSession.has_value());
    EXPECT_EQ(h.Data().activeSession->stageId, 1);
    const int saves = h.Saves();
    EXPECT_GT(saves, 0);

    h.flow->Resume();
    EXPECT_EQ(h.states.Current(), S::Playing);
    EXPECT_FALSE(play->IsPaused());

    ASSERT_TRUE(h.flow->StartStage(Testing::StuckStageId, false));
    ASSERT_EQ(h.states.Current(), S::StageFailed);
    h.flow->Pause();
    EXPECT_EQ(h.states.Current(), S::Paused);
    // Resuming looks at the play again instead of assuming Playing; otherwise a stuck board would
    // come back without its failure state.
    h.flow->Resume();
    EXPECT_EQ(h.states.Current(), S::StageFailed);
}

// Three starting points for a restart: a paused play, a board stuck from its first position, and a
// play that got stuck by its own moves. The landing state depends on the fresh board, not on the
// state the restart was called from.
TEST(GameFlow, RestartLandsInPlayingOrInStageFailedWhenTheFreshAttemptIsStuck)
{
    {
        FlowHarness h;
        auto& play = h.BootAndStart(1);
        h.Pour(0, 3);
        h.flow->Pause();
        h.flow->Restart();
        EXPECT_EQ(h.states.Current(), S::Playing);
        // Restarting resets the same session object, so the reference taken before it is still
        // good and must show the pause lifted.
        EXPECT_FALSE(play.IsPaused());
        EXPECT_EQ(play.MoveCount(), 0);
        EXPECT_EQ(h.Data().statistics.restarts, 1);
        EXPECT_TRUE(h.store.IsDirty());
        const auto* restarted = h.analytics.Last("stage_restarted");
        ASSERT_NE(restarted, nullptr);
        EXPECT_EQ(restarted->Keys(), Strings({"stage_id", "restarts"}));
        EXPECT_EQ(restarted->Find("restarts")->AsInt(), 1);
    }
    {
        FlowHarness h;
        h.BootAndStart(Testing::StuckStageId);
        // The first pass restarts from StageFailed and the second from Paused; both must end in
        // StageFailed, with two restarts counted.
        for (const bool pausedFirst : {false, true}) {
            if (pausedFirst) h.flow->Pause();
            h.flow->Restart();
            EXPECT_EQ(h.states.Current(), S::StageFailed) << pausedFirst;
            EXPECT_FALSE(h.flow->Session()->IsPaused());
        }
        EXPECT_EQ(h.Data().statistics.restarts, 2);
    }
    {
        // Stuck by its own pours (the limit stage's nine moves used up): a fresh attempt is playable.
        FlowHarness h;
        auto& play = h.BootAndStart(9);
        h.Pour(0, 4);
        // One pour before the loop and two in each of four rounds make 1 + 8 = 9, the whole
        // allowance.
        for (int i = 0; i < 4; ++i) {
            h.Pour(4, 5);
            h.Pour(5, 4);
        }
        ASSERT_EQ(h.states.Current(), S::StageFailed);
        h.flow->Restart();
        EXPECT_EQ(h.states.Current(), S::Playing);
        EXPECT_FALSE(play.IsStuck());
        EXPECT_EQ(play.MoveCount(), 0);
        EXPECT_EQ(h.analytics.Last("stage_restarted")->Find("restarts")->AsInt(), 1);
    }
}

// Being stuck is not final: the failure is logged each time it happens, and an undo that frees a
// move returns the state to Playing.
TEST(GameFlow, AStuckPlayFailsAndComesBackWhenAMoveIsUndone)
{
    // The limit stage allows 9 moves; nine pours that solve nothing use them up.
    FlowHarness h;
    auto& play = h.BootAndStart(9);
    h.Pour(0, 4);
    for (int i = 0; i < 3; ++i) {
        h.Pour(4, 5);
        h.Pour(5, 4);
    }
    // The eighth pour, 1 + 6 + 1, which still leaves one move.
    h.Pour(4, 5);
    ASSERT_EQ(h.states.Current(), S::Playing);
    // The ninth pour uses up the allowance, so the failure is handled within this call.
    h.Pour(5, 4);
    ASSERT_TRUE(play.IsStuck());
    EXPECT_EQ(h.states.Current(), S::StageFailed);
    const auto* failed = h.analytics.Last("stage_failed");
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->Keys(), Strings({"stage_id", "reason", "moves"}));
    EXPECT_EQ(failed->Find("reason")->AsText(), "no_moves");
    EXPECT_EQ(failed->Find("moves")->AsInt(), 9);

    // Takes back the ninth pour, which frees one move and puts the colour back in bottle 5.
    play.Undo();
    EXPECT_EQ(h.states.Current(), S::Playing);
    EXPECT_EQ(h.analytics.Count("stage_failed"), 1);
    EXPECT_EQ(h.Data().statistics.totalMoves, 9);  // an undo takes nothing back

    // Stuck again while paused: logged, and the state stays Paused.
    h.flow->Pause();
    // Lifts the pause on the session only. The board takes taps again while the state machine
    // still says Paused, which is the mix this step needs.
    play.SetPaused(false);
    play.Tap(5);
    ASSERT_EQ(play.Tap(4), Gameplay::TapResult::Poured);
    EXPECT_EQ(h.states.Current(), S::Paused);
    // The second failure is logged although the state did not change.
    EXPECT_EQ(h.analytics.Count("stage_failed"), 2);
}

TEST(GameFlow, EveryPourIsCountedLoggedAndDirtiesTheData)
{
    FlowHarness h;
    h.BootAndStart(1);
    // Starting a stage leaves the data clean, so the dirty flag below comes from the pour.
    ASSERT_FALSE(h.store.IsDirty());
    h.Pour(0, 3);
    EXPECT_TRUE(h.store.IsDirty());
    EXPECT_EQ(h.Data().statistics.totalMoves, 1);
    const auto* move = h.analytics.Last("move_made");
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->Keys(), Strings({"stage_id", "from", "to", "amount"}));
    EXPECT_EQ(move->Find("from")->AsInt(), 0);
    EXPECT_EQ(move->Find("to")->AsInt(), 3);
    EXPECT_EQ(move->Find("amount")->AsInt(), 1);

    // Undo, an extra bottle and a restart only dirty the data.
    for (auto action : {+[](Gameplay::PuzzleSession& p) { p.Undo(); },
                        +[](Gameplay::PuzzleSession& p) { p.AddExtraBottle(); },
                        +[](Gameplay::PuzzleSession& p) { p.Restart(); }}) {
        // Clears the flag before each action, so that every action has to set it by itself.
        h.store.SaveNow();
        // Acts on the session directly, so the flow can only learn of it by following the play.
        action(*h.flow->Session());
        EXPECT_TRUE(h.store.IsDirty());
    }
    EXPECT_EQ(h.Data().statistics.totalMoves, 1);
}

// Leaving an unsolved play is logged as a failure with reason \"quit\", its time is added to the
// statistics and its snapshot is removed.
TEST(GameFlow, ExitStageCountsAGivenUpPlayAndDropsItsSnapshot)
{
    struct Case {
        double seconds;
        double logged;
    };
    // The event rounds halves to the even second, so 12.5 becomes 12 and 13.5 becomes 14, while
    // the statistics keep the exact time. The zero case shows that a play without any time is
    // still logged.
    for (const Case c : {Case{12.5, 12.0}, Case{13.5, 14.0}, Case{0.0, 0.0}}) {
        FlowHarness h;
        h.BootAndStart(1);
        h.Pour(0, 3);
        // Stores a snapshot first, so that its removal can be seen.
        h.flow->PersistSession();
        h.flow->Tick(c.seconds);
        std::shared_ptr<Gameplay::PuzzleSession> ended;
        // Keeps a share of the play, so the check below shows that the event passed on a real one.
        h.flow->SessionEnded.Add([&](const auto& play) { ended = play; });

        h.flow->ExitStage(S::StageSelection);

        EXPECT_NE(ended, nullptr);
        EXPECT_EQ(h.flow->Session(), nullptr);
        EXPECT_EQ(h.states.Current(), S::StageSelection);
        const auto* failed = h.analytics.Last("stage_failed");
        ASSERT_NE(failed, nullptr);
        EXPECT_EQ(failed->Keys(), Strings({"stage_id", "reason", "moves", "seconds"}));
        EXPECT_EQ(failed->Find("reason")->AsText(), "quit");
        EXPECT_EQ(failed->Find("moves")->AsInt(), 1);
        EXPECT_EQ(failed->Find("seconds")->AsDouble(), c.logged);
        EXPECT_EQ(h.Data().statistics.playSeconds, c.seconds);
        EXPECT_FALSE(h.Data().activeSession.has_value());
        EXPECT_EQ(h.flow->ResumableStageId(), 0);
        EXPECT_FALSE(h.store.IsDirty());  // saved
    }
}

// The clear has already added its time and results; counting them again on leaving would double
// the 4 seconds.
TEST(GameFlow, ExitStageAfterASolvedPlayCountsNothingMore)
{
    FlowHarness h;
    h.BootAndStart(1);
    h.flow->Tick(4.0);
    h.PlayStoredSolution();
    // A copy, so the comparison after leaving is against the old values and not the live ones.
    const auto statistics = h.Data().statistics;
    const int saves = h.Saves();

    h.flow->ExitStage(S::Home);

    EXPECT_EQ(h.flow->Session(), nullptr);
    EXPECT_EQ(h.states.Current(), S::Home);
    EXPECT_EQ(h.analytics.Count("stage_failed"), 0);
    EXPECT_EQ(h.Data().statistics, statistics);
    EXPECT_EQ(h.Saves(), saves);  // nothing dirty after the completion's save
}

// The session goes even when the state machine refuses the move. That leaves Playing without a
// play, so a caller has to pass a destination reachable from the current state.
TEST(GameFlow, ExitStageToAnIllegalDestinationStillEndsThePlay)
{
    FlowHarness h;
    h.BootAndStart(1);
    h.flow->ExitStage(S::WorldSelection);  // not reachable from Playing
    EXPECT_EQ(h.flow->Session(), nullptr);
    EXPECT_EQ(h.states.Current(), S::Playing);
}

// The counterpart to ExitStage: the play is dropped and announced, but time, snapshot, events,
// state and unsaved changes are left as they are.
TEST(GameFlow, EndSessionDropsThePlayWithoutAnyBookkeeping)
{
    FlowHarness h;
    h.BootAndStart(1);
    h.Pour(0, 3);
    h.flow->Tick(3.0);
    // Gives the data a snapshot that must survive; ExitStage would have removed it.
    h.flow->PersistSession();
    h.wallet.Add(5, "daily_reward");  // dirty: still not saved
    const auto statistics = h.Data().statistics;
    const auto snapshot = h.Data().activeSession;
    const auto events = h.analytics.Events().size();
    const int saves = h.Saves();
    std::shared_ptr<Gameplay::PuzzleSession> ended;
    h.flow->SessionEnded.Add([&](const auto& play) { ended = play; });
    // Taken before the call, to compare with the play the event reports and to tap on it
    // afterwards.
    const auto play = h.flow->Session();

    h.flow->EndSession();

    EXPECT_EQ(ended, play);
    EXPECT_EQ(h.flow->Session(), nullptr);
    EXPECT_EQ(h.states.Current(), S::Playing);
    EXPECT_EQ(h.Data().statistics, statistics);
    EXPECT_EQ(h.Data().activeSession, snapshot);
    EXPECT_EQ(h.analytics.Events().size(), events);
    EXPECT_EQ(h.Saves(), saves);
    h.flow->EndSession();  // nothing left to drop
    EXPECT_EQ(h.flow->Session(), nullptr);

    play->Tap(2);  // the dropped play is no longer followed
    ASSERT_EQ(play->Tap(4), Gameplay::TapResult::Poured);
    EXPECT_EQ(h.Data().statistics.totalMoves, statistics.totalMoves);
}

// Walks the back button through the states in turn. Each press returns its action and also raises
// it through BackActionRequested, including the first one, where there is nothing to do.
TEST(GameFlow, HandleBackCarriesOutTheActionAndReportsEveryPress)
{
    FlowHarness h;
    std::vector<BackAction> reported;
    h.flow->BackActionRequested.Add([&](BackAction action) { reported.push_back(action); });

    EXPECT_EQ(h.flow->HandleBack(), BackAction::None);  // Boot
    h.flow->Boot();
    EXPECT_EQ(h.flow->HandleBack(), BackAction::ShowExitConfirmation);
    EXPECT_EQ(h.states.Current(), S::Home);

    // Moves the state machine directly, since no flow call is needed to reach this screen.
    h.states.TryTransition(S::StageSelection);
    EXPECT_EQ(h.flow->HandleBack(), BackAction::NavigateBack);
    EXPECT_EQ(h.states.Current(), S::Home);

    ASSERT_TRUE(h.flow->StartStage(1, false));
    EXPECT_EQ(h.flow->HandleBack(), BackAction::Pause);
    EXPECT_EQ(h.states.Current(), S::Paused);
    // With a dialog open the press closes only the dialog and leaves the play paused; the next
    // press resumes it.
    h.back.PushDialog("pause", nullptr);
    EXPECT_EQ(h.flow->HandleBack(), BackAction::CloseDialog);
    EXPECT_EQ(h.states.Current(), S::Paused);
    EXPECT_EQ(h.flow->HandleBack(), BackAction::Resume);
    EXPECT_EQ(h.states.Current(), S::Playing);

    const std::vector<BackAction> expected{BackAction::None,  BackAction::ShowExitConfirmation, BackAction::NavigateBack,
                                           BackAction::Pause, BackAction::CloseDialog,          BackAction::Resume};
    EXPECT_EQ(reported, expected);
}

// Outside play there is no session to store, so whether anything is written depends on unsaved
// changes alone. During play the pause stores a snapshot and saves it.
TEST(GameFlow, ApplicationPauseOutsidePlayStoresNothingAndSavesOnlyDirtyData)
{
    FlowHarness h;
    h.flow->Boot();
    const int saves = h.Saves();
    h.flow->OnApplicationPaused();
    EXPECT_EQ(h.Saves(), saves);
    EXPECT_FALSE(h.Data().activeSession.has_value());

    h.wallet.Add(5, "daily_reward");
    h.flow->OnApplicationPaused();
    EXPECT_EQ(h.Saves(), saves + 1);

    ASSERT_TRUE(h.flow->StartStage(1, false));
    h.flow->OnApplicationPaused();
    EXPECT_EQ(h.states.Current(), S::Paused);
    EXPECT_TRUE(h.flow->Session()->IsPaused());
    ASSERT_TRUE(h.Data().activeSession.has_value());
    // One save for the coins added on the home screen and one for the paused play.
    EXPECT_EQ(h.Saves(), saves + 2);
}

// A rewarded advertisement may itself send the game to the background. Pausing then would leave
// the player on a pause screen when the reward arrives, so the flow stores and saves the play but
// lets it run on.
TEST(GameFlow, ApplicationPauseDuringARewardedAdvertisementKeepsThePlayRunning)
{
    FlowHarness h;
    auto& play = h.BootAndStart(1);
    h.Pour(0, 3);
    bool earned = false;
    // The advertisement counts as showing until the test answers it, which keeps this state open
    // for the checks below.
    h.assistance.ShowRewarded("hint", [&](bool success) { earned = success; });
    ASSERT_TRUE(h.assistance.IsShowingRewardedAd());
    const int saves = h.Saves();

    h.flow->OnApplicationPaused();

    EXPECT_EQ(h.states.Current(), S::Playing);
    EXPECT_FALSE(play.IsPaused());
    ASSERT_TRUE(h.Data().activeSession.has_value());
    // One pour takes four elements of the history, so the snapshot includes the latest move.
    EXPECT_EQ(h.Data().activeSession->history.size(), 4u);
    EXPECT_EQ(h.Saves(), saves + 1);

    // Answering ends the showing state, and with it the exception made for pauses.
    h.ads.AnswerRewarded(true);
    EXPECT_TRUE(earned);
    h.flow->OnApplicationPaused();  // the advertisement is over: an ordinary pause now
    EXPECT_EQ(h.states.Current(), S::Paused);
}

TEST(GameFlow, ApplicationResumeSavesOnlyWhenTheStreakChanged)
{
    FlowHarness h;
    h.flow->Boot();
    const int saves = h.Saves();
    h.wallet.Add(5, "daily_reward");  // dirty, but the same day
    h.flow->OnApplicationResumed();
    EXPECT_EQ(h.Saves(), saves);

    // Moves the hand-set clock from 09:30 on one day to 09:30 on the next, so a new streak day
    // begins.
    h.storeFixture.clock->Advance(Core::TimeSpan::FromHours(24));
    h.flow->OnApplicationResumed();
    // This save also writes the coins that the earlier resume left unsaved.
    EXPECT_EQ(h.Saves(), saves + 1);
    // The boot counted the first day and this resume the second.
    EXPECT_EQ(h.Data().streak.current, 2);
}

// After a clear the session stays for the result screen, so going back has to end it exactly once
// before stage selection appears.
TEST(GameFlow, NavigateBackFromTheResultEndsTheSolvedPlay)
{
    FlowHarness h;
    h.BootAndStart(1);
    h.PlayStoredSolution();
    ASSERT_EQ(h.states.Current(), S::StageCompleted);
    ASSERT_NE(h.flow->Session(), nullptr);  // kept for the result screen

    int ended = 0;
    h.flow->SessionEnded.Add([&](const auto&) { ++ended; });
    h.flow->NavigateBack();
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(h.flow->Session(), nullptr);
    EXPECT_EQ(h.states.Current(), S::StageSelection);
}

// Tries the sources of the next id in turn. With neither outcome nor play it starts stage 1; with
// an unfinished play of stage 1 it starts stage 2; after a clear of stage 1 the outcome leads to
// stage 2 as well.
TEST(GameFlow, StartNextStageFollowsTheOutcomeThenThePlayThenStageOne)
{
    FlowHarness h;
    h.flow->Boot();
    ASSERT_TRUE(h.flow->StartNextStage());
    EXPECT_EQ(h.flow->Session()->Stage().id, 1);
    ASSERT_TRUE(h.flow->StartNextStage());
    EXPECT_EQ(h.flow->Session()->Stage().id, 2);
    // Ends the play of stage 2, so that the last part begins from the home screen.
    h.flow->ExitStage(S::Home);
    ASSERT_TRUE(h.flow->StartStage(1, false));
    h.PlayStoredSolution();
    ASSERT_NE(h.flow->LastOutcome(), nullptr);
    ASSERT_TRUE(h.flow->StartNextStage());
    EXPECT_EQ(h.flow->Session()->Stage().id, 2);
    // The new start has cleared the old outcome, so a further call would go by the running play.
    EXPECT_EQ(h.flow->LastOutcome(), nullptr);
}

}  // namespace
}  // namespace Brimwell::Core
