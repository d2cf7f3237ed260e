// The tap road and the back road, driven by injected presses on a headless app.
#include "engine/core/Log.h"
#include "tests/host/input/InputTestSupport.h"

#include <optional>

namespace Brimwell::Runtime {
namespace {

using Core::GameState;
using Engine::Vec2;

// Adds nothing to the shared fixture: the services, the driver, the play, the tap input and the
// running count in selections come from InputTest, and the subclass gives these tests their suite
// name.
class TapInputTest : public Testing::InputTest {};

TEST_F(TapInputTest, ATapOnABottleReachesThePlayInPlayingAndStageFailed)
{
    StartStage(1);
    ASSERT_EQ(services->States().Current(), GameState::Playing);
    ASSERT_TRUE(driver.Tap(ScreenPointOf(0)));
    EXPECT_EQ(selections, 1);
    EXPECT_EQ(play->SelectedContainer(), 0);

    services->States().Transition(GameState::StageFailed);
    ASSERT_TRUE(driver.Tap(ScreenPointOf(1)));
    // The count is never reset within a test, so 2 means the second tap added exactly one. The
    // first tap alone would have left it at 1.
    EXPECT_EQ(selections, 2);
    EXPECT_EQ(play->SelectedContainer(), 1);
}

TEST_F(TapInputTest, NoTapOutsideAPlayOrInAnyOtherState)
{
    // Opened before the first tap, so the count at the end covers the press on Home as well as
    // those in the loop.
    Engine::LogCapture log;
    ASSERT_TRUE(driver.Tap({540, 960})) << "Home: no play at all";
    StartStage(1);
    // The states alone, with a play that would take the tap: only the input's own test drops it.
    for (const GameState state : {GameState::Paused, GameState::StageCompleted}) {
        // Both states are entered from Playing. The first pass starts there and skips this line;
        // the second starts in Paused, left behind by the first, and must go back before it can
        // move on to StageCompleted.
        if (services->States().Current() != GameState::Playing) services->States().Transition(GameState::Playing);
        services->States().Transition(state);
        ASSERT_EQ(services->States().Current(), state);
        ASSERT_TRUE(driver.Tap(ScreenPointOf(0)));
        EXPECT_EQ(selections, 0) << ToString(state);
    }
    EXPECT_EQ(log.Count(), 0u) << "dropped silently";
}

TEST_F(TapInputTest, AHeldPressTapsOnce)
{
    StartStage(1);
    driver.GetApp().InjectPointerDown(ScreenPointOf(0));
    // The pointer stays down for five frames. An input that looked at the pointer being down,
    // rather than at the moment it goes down, would count several taps here.
    ASSERT_TRUE(driver.Step(5));
    driver.GetApp().InjectPointerUp(ScreenPointOf(0));
    ASSERT_TRUE(driver.Step());
    // Checked after the release, so a second tap made by lifting the pointer would fail this too.
    EXPECT_EQ(selections, 1);
    EXPECT_EQ(play->SelectedContainer(), 0);
}

TEST_F(TapInputTest, TheScreenLayersHooksDropBlockedPointsAndBusyBottles)
{
    StartStage(1);
    // Empty until the hook runs, which tells a hook that was never asked apart from one asked
    // about the point (0, 0).
    std::optional<Vec2> asked;
    tap->IsScreenPointBlocked = [&](Vec2 p) {
        asked = p;
        return p.x < 540;
    };
    // The two hooks are independent: bottle 0 must fall to the point test alone and bottle 3 to
    // this one, while bottle 2 has to pass both.
    tap->IsContainerBlocked = [](std::int32_t container) { return container == 3; };

    ASSERT_TRUE(driver.Tap(ScreenPointOf(0)));
    ASSERT_TRUE(asked.has_value());
    EXPECT_NEAR(asked->x, ScreenPointOf(0).x, 0.01f) << "the hook sees the press's own pixel";
    EXPECT_EQ(selections, 0) << "a point over the interface is dropped";
    ASSERT_TRUE(driver.Tap(ScreenPointOf(3)));
    EXPECT_EQ(selections, 0) << "a busy bottle is dropped";
    ASSERT_TRUE(driver.Tap(ScreenPointOf(2)));
    EXPECT_EQ(play->SelectedContainer(), 2);
}

TEST_F(TapInputTest, WhereCollidersTouchTheNearestCentreWins)
{
    StartStage(1);
    // Just right of the edge the first two bottles share.
    const Vec2 edge = camera->WorldToScreen({bottles[0]->Transform().Position().x + Pitch * 0.5f + 0.01f, 0, 0}).XY();
    // The point lies Pitch / 2 + 0.01 from the centre of bottle 0 and Pitch / 2 - 0.01 from that
    // of bottle 1, so bottle 1 wins by 0.02. Picking by order of creation would give 0.
    ASSERT_TRUE(driver.Tap(edge));
    EXPECT_EQ(play->SelectedContainer(), 1);
}

TEST_F(TapInputTest, APressOnAChildFindsTheTargetOnItsAncestor)
{
    StartStage(1);
    // Bottle 2 keeps its target on the root but its collider moves to a child, as a bottle view's may.
    Engine::SceneObject& root = *bottles[2];
    // With the root's collider still on, the press would hit the root itself and the walk up from
    // the child would not be tested.
    root.Get<Engine::BoxCollider>()->SetEnabled(false);
    Engine::SceneObject& glass = root.CreateChild("Glass");
    glass.Add<Engine::BoxCollider>().SetSize({Pitch, 3.0f});
    ASSERT_TRUE(driver.Tap(ScreenPointOf(2)));
    EXPECT_EQ(play->SelectedContainer(), 2);
}

TEST_F(TapInputTest, MissingPiecesDropThePressSilently)
{
    StartStage(1);
    Engine::LogCapture log;
    ASSERT_TRUE(driver.Tap(camera->WorldToScreen({0, 2.5f, 0}).XY())) << "above every bottle: no collider";
    Engine::SceneObject& loose = driver.GetScene().CreateObject("Loose");
    loose.Transform().SetPosition({0, 4, 0});
    loose.Add<Engine::BoxCollider>().SetSize({1, 1});
    ASSERT_TRUE(driver.Tap(camera->WorldToScreen({0, 4, 0}).XY())) << "a collider without a target";
    // One check for both presses, as the count would keep a selection made by either.
    EXPECT_EQ(selections, 0);

    // The order matters: the fallback is tried while the camera object still exists, and the
    // object is destroyed afterwards to leave nothing to fall back on. The count rises to 1 for
    // the first press and stays there for the second.
    tap->worldCamera.Reset();
    ASSERT_TRUE(driver.Tap(ScreenPointOf(0))) << "no camera set: the main camera is used";
    EXPECT_EQ(selections, 1);
    cameraObject->Destroy();
    ASSERT_TRUE(driver.Tap(ScreenPointOf(1))) << "no camera at all";
    EXPECT_EQ(selections, 1);
    EXPECT_EQ(log.Count(), 0u);
}

TEST_F(TapInputTest, ASolvingTapMayEndThePlayAndStartTheNextStage)
{
    StartStage(1);
    // The handler replaces the session while the last tap is still being handled, so the code that
    // passed the tap on must cope with its play ending under it.
    services->Flow().StageCompleted.Add([this](const Core::StageOutcome&) { services->Flow().StartNextStage(); });
    // The next move is asked for again after each pour, so it follows the board as it now stands.
    // A move is two taps, one to pick up and one to pour, and a negative From means there is no
    // move left.
    for (auto move = play->NextStoredSolutionMove(); move.From >= 0 && !play->IsSolved(); move = play->NextStoredSolutionMove()) {
        ASSERT_TRUE(driver.Tap(ScreenPointOf(move.From)));
        ASSERT_TRUE(driver.Tap(ScreenPointOf(move.To)));
    }
    // Here play is still the finished play of stage 1, while the session read below already
    // belongs to stage 2.
    EXPECT_TRUE(play->IsSolved());
    ASSERT_NE(services->Flow().Session(), nullptr);
    EXPECT_EQ(services->Flow().Session()->Stage().id, 2) << "started from inside the solving tap";
    EXPECT_EQ(services->States().Current(), GameState::Playing);
}

TEST_F(TapInputTest, TheBackKeyOnHomeAsksForTheExitConfirmationOncePerPress)
{
    int asked = 0;
    back->ExitConfirmationRequested.Add([&] { ++asked; });
    ASSERT_EQ(services->States().Current(), GameState::Home);
    ASSERT_TRUE(driver.Back());
    // Three more frames without a new press: the request must not repeat itself.
    ASSERT_TRUE(driver.Step(3));
    EXPECT_EQ(asked, 1);
    ASSERT_TRUE(driver.Back());
    EXPECT_EQ(asked, 2);

    StartStage(1);
    ASSERT_TRUE(driver.Back());
    EXPECT_EQ(asked, 2) << "in a stage the back key pauses instead";
    EXPECT_EQ(services->States().Current(), GameState::Paused);
}

}  // namespace
}  // namespace Brimwell::Runtime
