#include "tests/game/flow/FlowHarness.h"

#include <gtest/gtest.h>

namespace Brimwell::Core {
namespace {

using Testing::FlowHarness;

constexpr double Frame = 1.0 / 60.0;

// Runs frames of `Frame` seconds until `sinceSave` (kept by the test the way the flow keeps it)
// reaches `until`; answers the frames run.
int RunUntil(FlowHarness& h, double& sinceSave, double until)
{
    int frames = 0;
    while (sinceSave < until) {
        h.flow->Tick(Frame);
        sinceSave += Frame;
        ++frames;
    }
    return frames;
}

TEST(GameFlowAutosave, DirtyDataIsWrittenOnTheFrameAFullSecondAfterTheLastSave)
{
    FlowHarness h;
    h.BootAndStart(1);
    h.store.SaveNow();  // the wait starts here
    const int saves = h.Saves();
    double sinceSave = 0.0;

    RunUntil(h, sinceSave, 0.4);
    EXPECT_EQ(h.Saves(), saves);  // nothing dirty yet, nothing written
    h.Pour(0, 3);
    ASSERT_TRUE(h.store.IsDirty());

    // Every frame before the second is reached writes nothing.
    while (sinceSave + Frame < 1.0) {
        h.flow->Tick(Frame);
        sinceSave += Frame;
        ASSERT_EQ(h.Saves(), saves) << "written early at " << sinceSave;
    }
    h.flow->Tick(Frame);
    sinceSave += Frame;
    ASSERT_GE(sinceSave, 1.0);
    EXPECT_EQ(h.Saves(), saves + 1);
    EXPECT_FALSE(h.store.IsDirty());
    // The autosave stored the running play with the pour in it.
    ASSERT_TRUE(h.storeFixture.saves->saved.back().activeSession.has_value());
    EXPECT_EQ(h.storeFixture.saves->saved.back().activeSession->history.size(), 4u);

    // Dirty again at once: never a second write within that second, and the write comes on the
    // frame that completes it.
    sinceSave = 0.0;
    h.Pour(2, 0);
    while (sinceSave + Frame < 1.0) {
        h.flow->Tick(Frame);
        sinceSave += Frame;
        ASSERT_EQ(h.Saves(), saves + 1) << "written again within the second at " << sinceSave;
    }
    h.flow->Tick(Frame);
    EXPECT_EQ(h.Saves(), saves + 2);
    EXPECT_EQ(h.storeFixture.saves->saved.back().activeSession->history.size(), 8u);
}

TEST(GameFlowAutosave, ClockAndPlayTimeFollowOnlyPositiveFrames)
{
    FlowHarness h;
    auto& play = h.BootAndStart(1);
    h.flow->Tick(0.25);
    h.flow->Tick(0.0);
    h.flow->Tick(-3.0);
    EXPECT_DOUBLE_EQ(play.ElapsedSeconds(), 0.25);

    // A save by any service restarts the wait; Tick(0) still writes once the second is reached.
    h.Pour(0, 3);
    h.flow->Tick(0.5);
    h.store.SaveNow();
    const int saves = h.Saves();
    h.wallet.Add(1, "daily_reward");
    h.flow->Tick(0.75);
    h.flow->Tick(0.0);
    EXPECT_EQ(h.Saves(), saves);
    h.flow->Tick(0.25);
    EXPECT_EQ(h.Saves(), saves + 1);

    // Paused and solved plays keep their time.
    h.flow->Pause();
    const double paused = play.ElapsedSeconds();
    h.flow->Tick(2.0);
    EXPECT_EQ(play.ElapsedSeconds(), paused);
}

// Storage that keeps refusing is not hammered: the autosave waits 1, 2, 4 ... s between attempts, up to
// a minute, while a pause and a quit still try at once; the first success ends the wait.
TEST(GameFlowAutosave, AFailingSaveBacksOffButPauseAndQuitStillTryAtOnce)
{
    FlowHarness h;
    h.BootAndStart(1);
    h.flow->Tick(1.0);
    h.storeFixture.saves->failSaves = true;
    h.Pour(0, 3);
    const int before = h.Saves();
    std::vector<int> attemptFrames;
    for (int frame = 1; frame <= 300; ++frame) {
        const int saves = h.Saves();
        h.flow->Tick(Frame);
        if (h.Saves() != saves) attemptFrames.push_back(frame);
    }
    // The first attempt is the ordinary autosave; then one after 1 s and one 2 s after that.
    ASSERT_EQ(attemptFrames.size(), 3u);
    EXPECT_EQ(attemptFrames[0], 1);
    EXPECT_NEAR(attemptFrames[1] - attemptFrames[0], 60, 1);
    EXPECT_NEAR(attemptFrames[2] - attemptFrames[1], 120, 1);
    EXPECT_DOUBLE_EQ(h.flow->RetryWaitSeconds(), 4.0);
    EXPECT_TRUE(h.store.IsDirty());

    EXPECT_EQ(h.Saves(), before + 3);
    h.flow->OnApplicationPaused();
    EXPECT_GT(h.Saves(), before + 3) << "going to the background saves at once";
    const int paused = h.Saves();
    h.flow->OnApplicationResumed();
    h.flow->OnApplicationQuit();
    EXPECT_GT(h.Saves(), paused) << "quitting saves at once";

    // The wait never grows past a minute.
    for (int i = 0; i < 12; ++i) h.flow->RetrySave();
    EXPECT_DOUBLE_EQ(h.flow->RetryWaitSeconds(), GameFlow::AutosaveRetryMaxSeconds);

    // A success ends the wait: the next dirty second saves as usual.
    h.storeFixture.saves->failSaves = false;
    EXPECT_TRUE(h.flow->RetrySave());
    EXPECT_DOUBLE_EQ(h.flow->RetryWaitSeconds(), 0.0);
    h.wallet.Add(1, "daily_reward");
    const int afterSuccess = h.Saves();
    h.flow->Tick(1.0);
    EXPECT_EQ(h.Saves(), afterSuccess + 1);
    EXPECT_FALSE(h.store.IsDirty());
}

TEST(GameFlowAutosave, QuitSavesDirtyDataInAndOutOfPlay)
{
    {
        FlowHarness h;
        h.BootAndStart(1);
        h.Pour(0, 3);
        const int saves = h.Saves();
        h.flow->OnApplicationQuit();
        EXPECT_EQ(h.Saves(), saves + 1);
        EXPECT_FALSE(h.store.IsDirty());
        EXPECT_EQ(h.states.Current(), GameState::Paused);
        const auto& written = h.storeFixture.saves->saved.back();
        ASSERT_TRUE(written.activeSession.has_value());
        EXPECT_EQ(written.activeSession->stageId, 1);
        EXPECT_EQ(written.statistics.totalMoves, 1);
    }
    {
        FlowHarness h;
        h.flow->Boot();
        h.wallet.Add(50, "daily_reward");
        const int saves = h.Saves();
        h.flow->OnApplicationQuit();
        EXPECT_EQ(h.Saves(), saves + 1);
        EXPECT_EQ(h.storeFixture.saves->saved.back().coins, 250);
        EXPECT_FALSE(h.storeFixture.saves->saved.back().activeSession.has_value());
        h.flow->OnApplicationQuit();  // clean: nothing more
        EXPECT_EQ(h.Saves(), saves + 1);
    }
}

}  // namespace
}  // namespace Brimwell::Core
