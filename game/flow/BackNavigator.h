#pragma once
// Decides what the back key does. Popups that the back key may close register on a stack while they
// are open and the newest is closed first; with none open, a fixed rule per game state names the
// action. The navigator closes popups itself; every other action is carried out by the game flow,
// which the back-key input calls once per press.
//
// Popups push themselves with their own close operation when they open and remove themselves by the
// same id when they close by any means. Nothing clears the stack as a whole: a popup that never
// unregisters absorbs the next press. The service container owns the one navigator; the state machine
// must outlive it. Main thread only.
#include "game/flow/BackAction.h"
#include "game/flow/GameStateMachine.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Brimwell::Core {

class BackNavigator {
public:
    using CloseAction = std::function<void()>;

    // Throws ArgumentNullError("states") for a null machine.
    explicit BackNavigator(const GameStateMachine* states);
    explicit BackNavigator(const GameStateMachine& states) : BackNavigator(&states) {}

    int OpenDialogCount() const noexcept { return static_cast<int>(dialogs_.size()); }

    // Registers an open popup on top of the stack; `close` may be empty. An empty id throws
    // ArgumentError("Dialog id is required.", "id") and changes nothing. An id may be pushed twice.
    void PushDialog(std::string_view id, CloseAction close);
    // Unregisters the newest popup with exactly this id; false when there is none.
    bool RemoveDialog(std::string_view id);

    // One press: with a popup registered, removes the newest and then runs its close action (an error
    // from it reaches the caller, the entry already gone) and answers CloseDialog; otherwise the rule
    // of the current state.
    BackAction HandleBack();

    // The action of a press in `state` with no popup open.
    static BackAction RuleFor(GameState state) noexcept;

private:
    struct Dialog {
        std::string id;
        CloseAction close;
    };

    const GameStateMachine* states_;
    std::vector<Dialog> dialogs_;  // oldest first
};

}  // namespace Brimwell::Core
