/*
 * Tests how one back press is resolved. Open dialogs form a stack, and HandleBack takes the
 * newest, runs its close action and returns CloseDialog; with the stack empty, the answer comes
 * from the current game state. The navigator reads the state machine and returns an action for the
 * caller to carry out, so the tests compare return values and the order in which close actions
 * ran.
 */
#include "game/flow/BackNavigator.h"

#include "core/Errors.h"
#include "tests/game/flow/StateMachineSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Brimwell::Core {
namespace {

using S = GameState;
using A = BackAction;

TEST(BackNavigator, WithoutPopupsEachStateHasItsRule)
{
    const std::vector<std::pair<S, A>> rules{
        {S::Boot, A::None},
        {S::Home, A::ShowExitConfirmation},
        {S::WorldSelection, A::NavigateBack},
        {S::StageSelection, A::NavigateBack},
        {S::LoadingStage, A::None},
        {S::Playing, A::Pause},
        {S::Paused, A::Resume},
        {S::StageCompleted, A::NavigateBack},
        {S::StageFailed, A::Pause},
    };
    for (const auto& [state, action] : rules) {
        // A fresh machine per row, driven to the wanted state, keeps one row's transitions from
        // affecting the next. RuleFor needs no instance and must agree with HandleBack while no
        // dialog is open.
        GameStateMachine states;
        Testing::DriveTo(states, state);
        BackNavigator back(states);
        EXPECT_EQ(back.HandleBack(), action) << ToString(state);
        EXPECT_EQ(BackNavigator::RuleFor(state), action);
        EXPECT_EQ(states.Current(), state);  // the navigator never moves the machine itself
    }
}

TEST(BackNavigator, PopupsCloseNewestFirstThenTheStateRuleApplies)
{
    GameStateMachine states;
    // Home has a rule of its own, so the third press is distinguishable from Boot, where the
    // answer would be None.
    states.Transition(S::Home);
    BackNavigator back(states);
    std::vector<std::string> closed;
    back.PushDialog("settings", [&] { closed.push_back("settings"); });
    back.PushDialog("exit", [&] { closed.push_back("exit"); });
    EXPECT_EQ(back.OpenDialogCount(), 2);

    EXPECT_EQ(back.HandleBack(), A::CloseDialog);
    EXPECT_EQ(back.HandleBack(), A::CloseDialog);
    EXPECT_EQ(back.HandleBack(), A::ShowExitConfirmation);
    EXPECT_EQ(closed, (std::vector<std::string>{"exit", "settings"}));
    EXPECT_EQ(back.OpenDialogCount(), 0);
}

TEST(BackNavigator, RemoveDialogTakesOnlyTheNewestEntryOfThatId)
{
    GameStateMachine states;
    BackNavigator back(states);
    std::vector<int> closed;
    back.PushDialog("tip", [&] { closed.push_back(1); });
    back.PushDialog("shop", [&] { closed.push_back(2); });
    back.PushDialog("tip", [&] { closed.push_back(3); });

    // Takes out entry 3, the later of the two "tip" dialogs, without running its close action.
    // Entries 1 and 2 remain, so two presses record 2 and then 1, and 3 is absent.
    EXPECT_TRUE(back.RemoveDialog("tip"));
    EXPECT_FALSE(back.RemoveDialog("Tip"));  // ordinal, case-sensitive
    EXPECT_FALSE(back.RemoveDialog("never"));
    EXPECT_EQ(back.OpenDialogCount(), 2);

    back.HandleBack();
    back.HandleBack();
    EXPECT_EQ(closed, (std::vector<int>{2, 1}));
    EXPECT_FALSE(back.RemoveDialog("tip"));
}

TEST(BackNavigator, TheEntryIsGoneBeforeItsCloseActionRuns)
{
    GameStateMachine states;
    BackNavigator back(states);
    // Starts as true, so ending up false shows both that the close action ran and that it no
    // longer found its own entry.
    bool removedItself = true;
    back.PushDialog("result", [&] { removedItself = back.RemoveDialog("result"); });
    back.PushDialog("broken", [] { throw InvalidOperationError("close failed"); });
    // Pushed last, so it closes first: the presses meet "silent", then "broken", then "result". If
    // the entry were removed after its action, the exception would leave "broken" on top and each
    // later press would throw again.
    back.PushDialog("silent", nullptr);

    EXPECT_EQ(back.HandleBack(), A::CloseDialog);  // no action still counts as a popup
    EXPECT_THROW(back.HandleBack(), InvalidOperationError);
    EXPECT_EQ(back.OpenDialogCount(), 1);          // the throwing popup did not stay on top
    EXPECT_EQ(back.HandleBack(), A::CloseDialog);
    EXPECT_FALSE(removedItself);
    EXPECT_EQ(back.HandleBack(), A::None);         // Boot
}

TEST(BackNavigator, ArgumentErrors)
{
    EXPECT_THROW(BackNavigator(nullptr), ArgumentNullError);
    try {
        BackNavigator(static_cast<const GameStateMachine*>(nullptr));
    } catch (const ArgumentNullError& error) {
        EXPECT_EQ(error.ParamName(), "states");
    }
    GameStateMachine states;
    BackNavigator back(states);
    try {
        // The id is checked before anything is stored, so the rejected push leaves the stack
        // empty.
        back.PushDialog("", [] {});
        FAIL() << "no error";
    } catch (const ArgumentError& error) {
        EXPECT_STREQ(error.what(), "Dialog id is required.\nParameter name: id");
    }
    EXPECT_EQ(back.OpenDialogCount(), 0);
}

}  // namespace
}  // namespace Brimwell::Core
