/*
 * Answers a back press from two sources: a stack of open popups, newest last in the vector, and a
 * fixed table from game state to action. HandleBack reads the state machine only when the stack is
 * empty, so an open popup hides the state's own rule.
 */
#include "game/flow/BackNavigator.h"

#include "core/Errors.h"

#include <utility>

namespace Brimwell::Core {

std::string ToString(BackAction action)
{
    switch (action) {
    case BackAction::None: return "None";
    case BackAction::CloseDialog: return "CloseDialog";
    case BackAction::Pause: return "Pause";
    case BackAction::Resume: return "Resume";
    case BackAction::NavigateBack: return "NavigateBack";
    case BackAction::ShowExitConfirmation: return "ShowExitConfirmation";
    }
    // A value outside the enumerators leaves the switch and is printed as its number, so 42 gives
    // "42".
    return std::to_string(static_cast<std::int32_t>(action));
}

BackNavigator::BackNavigator(const GameStateMachine* states) : states_(states)
{
    if (states_ == nullptr) throw ArgumentNullError("states");
}

void BackNavigator::PushDialog(std::string_view id, CloseAction close)
{
    if (id.empty()) throw ArgumentError("Dialog id is required.", "id");
    dialogs_.push_back(Dialog{std::string(id), std::move(close)});
}

bool BackNavigator::RemoveDialog(std::string_view id)
{
    for (auto it = dialogs_.rbegin(); it != dialogs_.rend(); ++it) {
        if (it->id == id) {
            // A reverse iterator's base() lies one element past the one it names, so it is
            // advanced first to erase the match itself. With a, b, a on the stack, removing "a"
            // erases index 2 and leaves a, b.
            dialogs_.erase(std::next(it).base());
            return true;
        }
    }
    return false;
}

BackAction BackNavigator::HandleBack()
{
    if (!dialogs_.empty()) {
        // Removed before the action runs, so a close action that unregisters itself finds nothing and
        // an action that throws cannot leave its popup stuck on the stack.
        CloseAction close = std::move(dialogs_.back().close);
        dialogs_.pop_back();
        // A popup without a close action still uses up the press.
        if (close) close();
        return BackAction::CloseDialog;
    }
    return RuleFor(states_->Current());
}

BackAction BackNavigator::RuleFor(GameState state) noexcept
{
    switch (state) {
    case GameState::Boot: return BackAction::None;
    case GameState::Home: return BackAction::ShowExitConfirmation;
    case GameState::WorldSelection: return BackAction::NavigateBack;
    case GameState::StageSelection: return BackAction::NavigateBack;
    case GameState::LoadingStage: return BackAction::None;
    case GameState::Playing: return BackAction::Pause;
    case GameState::Paused: return BackAction::Resume;
    case GameState::StageCompleted: return BackAction::NavigateBack;
    case GameState::StageFailed: return BackAction::Pause;
    }
    return BackAction::None;
}

}  // namespace Brimwell::Core
