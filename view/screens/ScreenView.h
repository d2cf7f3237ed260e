#pragma once
// The base of every screen and popup: built once in code by Setup, then moved between hidden and shown
// by SetVisible only. A screen keeps no game data of its own; it reads and changes the game through
// the service container it was set up with.
//
// Setup stores the catalog and the services, builds the widget tree, and leaves the screen hidden and
// its object inactive. OnShown runs after every change from hidden to shown, once the object is
// active. Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <memory>

namespace Brimwell::Core {
class GameServices;
}
namespace Brimwell::Engine {
class RectNode;
}

namespace Brimwell::View {

class ArtCatalog;

class ScreenView : public Engine::Component {
public:
    const std::shared_ptr<const ArtCatalog>& Art() const noexcept { return art_; }
    const std::shared_ptr<Core::GameServices>& Services() const noexcept { return services_; }
    bool IsShown() const noexcept { return shown_; }

    // Called exactly once per screen, right after it is created.
    void Setup(std::shared_ptr<const ArtCatalog> art, std::shared_ptr<Core::GameServices> services);
    // Nothing when visible equals IsShown; otherwise (de)activates the object and, on showing, OnShown.
    void SetVisible(bool visible);

    // Shown, with nothing of its opening still under way (a pop-in; Home's intro): what the player sees
    // stands where it stays, and a tap where a button is lands on it.
    virtual bool IsSettled() const noexcept { return shown_ && poppingIn_ == 0; }

    // Scale 0, an optional wait of `delay` seconds, then a 0.32 s back-eased swell to scale 1 on
    // unscaled time; start it on the screen's own component. The screen is not settled while it runs.
    Engine::Routine PopIn(Engine::RectNode& panel, float delay);

protected:
    virtual void Build() = 0;
    virtual void OnShown() {}

private:
    std::shared_ptr<const ArtCatalog> art_;
    std::shared_ptr<Core::GameServices> services_;
    bool shown_ = false;
    int poppingIn_ = 0;
};

}  // namespace Brimwell::View
