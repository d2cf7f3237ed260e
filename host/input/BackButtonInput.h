#pragma once
// Turns the back key (Escape; the Android back key arrives as Escape) into the flow's back press, once
// per press, while the game services are up. When the answer is to ask before leaving the game it
// raises ExitConfirmationRequested; the game's exit popup listens to the flow's own event instead, so
// this one may have no handlers. Keeps no game state; main thread only.
#include "core/Event.h"
#include "engine/core/Component.h"

namespace Brimwell::Runtime {

class BackButtonInput final : public Engine::Component {
public:
    Event<> ExitConfirmationRequested;

protected:
    void OnFrame() override;
};

}  // namespace Brimwell::Runtime
