/*
 * Checks the state machine's transition rules from several sides: a full from-to matrix, the
 * ordered target lists, the change event, the throwing form of a move and the in-stage flag. Tests
 * that need a particular starting state get it from MachineIn, which walks a fresh machine there
 * by legal moves, so a broken route also shows up here. The matrix and the lists state the same
 * rules separately and have to be changed together.
 */
#include "game/flow/GameStateMachine.h"

#include "core/Errors.h"
#include "tests/game/flow/StateMachineSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

namespace Brimwell::Core {
namespace {

using S = GameState;
using Testing::AllGameStates;

// Handlers are added by the callers only after this returns, so the moves made on the way here
// never reach their event counts.
GameStateMachine MachineIn(S target)
{
    GameStateMachine machine;
    Testing::DriveTo(machine, target);
    EXPECT_EQ(machine.Current(), target);
    return machine;
}

TEST(GameStateMachine, NewMachineIsInBootAndNotInStage)
{
    const GameStateMachine machine;
    EXPECT_EQ(machine.Current(), S::Boot);
    EXPECT_EQ(machine.Previous(), S::Boot);
    EXPECT_FALSE(machine.IsInStage());
}

// The diagonal is all zeros: moving to the current state is refused like any other illegal move
// and raises no event.
TEST(GameStateMachine, WholeMatrixEqualsTheTable)
{
    // Rows are the source state, columns the target, both in enumeration order.
    constexpr int allowed[GameStateCount][GameStateCount] = {
        //        Bo Ho WS SS LS Pl Pa SC SF
        /* Bo */ {0, 1, 0, 0, 0, 0, 0, 0, 0},
        /* Ho */ {0, 0, 1, 1, 1, 0, 0, 0, 0},
        /* WS */ {0, 1, 0, 1, 1, 0, 0, 0, 0},
        /* SS */ {0, 1, 1, 0, 1, 0, 0, 0, 0},
        /* LS */ {0, 1, 0, 1, 0, 1, 0, 0, 0},
        /* Pl */ {0, 1, 0, 1, 1, 0, 1, 1, 1},
        /* Pa */ {0, 1, 0, 1, 1, 1, 0, 0, 1},
        /* SC */ {0, 1, 1, 1, 1, 0, 0, 0, 0},
        /* SF */ {0, 1, 0, 1, 1, 1, 1, 0, 0},
    };
    for (const S from : AllGameStates) {
        for (const S to : AllGameStates) {
            const bool expected = allowed[static_cast<int>(from)][static_cast<int>(to)] != 0;
            SCOPED_TRACE(ToString(from) + " -> " + ToString(to));
            // A legal move changes the machine, so each pair starts from a new one with a single
            // handler.
            GameStateMachine machine = MachineIn(from);
            // Depends on the route taken: Paused is reached through Playing, so a refused Paused
            // -> Home would have to leave Playing here.
            const S previous = machine.Previous();
            int events = 0;
            machine.StateChanged.Add([&](S eventFrom, S eventTo) {
                ++events;
                EXPECT_EQ(eventFrom, from);
                EXPECT_EQ(eventTo, to);
            });
            EXPECT_EQ(machine.CanTransition(to), expected);
            EXPECT_EQ(machine.TryTransition(to), expected);
            EXPECT_EQ(events, expected ? 1 : 0);
            EXPECT_EQ(machine.Current(), expected ? to : from);
            EXPECT_EQ(machine.Previous(), expected ? from : previous);
        }
    }
}

// Compares whole vectors, so a reordered list fails even when it holds the same targets.
TEST(GameStateMachine, AllowedListsTargetsInTableOrder)
{
    const std::vector<std::pair<S, std::vector<S>>> table{
        {S::Boot, {S::Home}},
        {S::Home, {S::WorldSelection, S::StageSelection, S::LoadingStage}},
        {S::WorldSelection, {S::Home, S::StageSelection, S::LoadingStage}},
        {S::StageSelection, {S::Home, S::WorldSelection, S::LoadingStage}},
        {S::LoadingStage, {S::Playing, S::StageSelection, S::Home}},
        {S::Playing, {S::Paused, S::StageCompleted, S::StageFailed, S::LoadingStage, S::StageSelection, S::Home}},
        {S::Paused, {S::Playing, S::StageFailed, S::LoadingStage, S::StageSelection, S::Home}},
        {S::StageCompleted, {S::LoadingStage, S::StageSelection, S::WorldSelection, S::Home}},
        {S::StageFailed, {S::Playing, S::Paused, S::LoadingStage, S::StageSelection, S::Home}},
    };
    for (const auto& [from, targets] : table) {
        const auto allowed = GameStateMachine::Allowed(from);
        EXPECT_EQ(std::vector<S>(allowed.begin(), allowed.end()), targets) << ToString(from);
    }
    // A value outside the enumeration has no targets; the lookup must give an empty list.
    EXPECT_TRUE(GameStateMachine::Allowed(static_cast<S>(42)).empty());
}

TEST(GameStateMachine, HandlersSeeTheNewStateAndTheirErrorsReachTheCaller)
{
    GameStateMachine machine = MachineIn(S::Home);
    std::vector<std::pair<S, S>> seen;
    // Added before the throwing handler, so the second change is already recorded when that one
    // throws.
    machine.StateChanged.Add([&](S, S) { seen.emplace_back(machine.Current(), machine.Previous()); });
    machine.StateChanged.Add([](S, S to) {
        if (to == S::LoadingStage) throw InvalidOperationError("handler failed");
    });

    EXPECT_TRUE(machine.TryTransition(S::StageSelection));
    EXPECT_THROW(machine.TryTransition(S::LoadingStage), InvalidOperationError);

    // The second change happened before the failing handler ran.
    EXPECT_EQ(machine.Current(), S::LoadingStage);
    const std::vector<std::pair<S, S>> expected{{S::StageSelection, S::Home}, {S::LoadingStage, S::StageSelection}};
    EXPECT_EQ(seen, expected);
}

// Where TryTransition reports a refusal by returning false, Transition throws, and the exact
// message is part of the contract.
TEST(GameStateMachine, TransitionToAnIllegalTargetThrowsWithBothNamesAndChangesNothing)
{
    GameStateMachine machine = MachineIn(S::Home);
    int events = 0;
    machine.StateChanged.Add([&](S, S) { ++events; });
    try {
        machine.Transition(S::Paused);
        FAIL() << "no error";
    } catch (const InvalidOperationError& error) {
        EXPECT_STREQ(error.what(), "Illegal state transition Home -> Paused.");
    }
    EXPECT_EQ(machine.Current(), S::Home);
    // Home was reached straight from Boot, so Boot must still be the previous state.
    EXPECT_EQ(machine.Previous(), S::Boot);
    EXPECT_EQ(events, 0);
}

TEST(GameStateMachine, IsInStageOnlyWhileAStageIsOpen)
{
    for (const S state : AllGameStates) {
        // A failed stage still counts as open, in line with its legal moves back to Playing and
        // Paused; a completed or loading one does not.
        const bool open = state == S::Playing || state == S::Paused || state == S::StageFailed;
        EXPECT_EQ(MachineIn(state).IsInStage(), open) << ToString(state);
    }
}

}  // namespace
}  // namespace Brimwell::Core
