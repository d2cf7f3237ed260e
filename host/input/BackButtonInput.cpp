/*
 * Polls the back key once a frame and passes a press to the flow, whose answer alone decides
 * whether the event is raised.
 */
#include "host/input/BackButtonInput.h"

#include "engine/input/Input.h"
#include "game/flow/BackAction.h"
#include "host/GameBootstrap.h"

namespace Brimwell::Runtime {

void BackButtonInput::OnFrame()
{
    const std::shared_ptr<Core::GameServices> services = GameBootstrap::Services();
    if (!services) return;
    if (!Engine::Input::KeyboardPresent() || !Engine::Input::BackPressedThisFrame()) return;
    if (services->Flow().HandleBack() == Core::BackAction::ShowExitConfirmation) ExitConfirmationRequested.Raise();
}

}  // namespace Brimwell::Runtime
