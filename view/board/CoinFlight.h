#pragma once
// Coins being paid out: coin images leave a start point on an interface layer, spread a little, fly on
// a rising arc to the coin counter, shrink as they go and vanish on arrival; the counter swells once,
// when the first coin reaches it. Stateless: the caller runs the returned routine inside its own
// animation and owns the list of coin objects in flight, so it can clear a flight cut short.
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

#include <vector>

namespace Brimwell::Engine {
class Component;
class RectNode;
class SceneObject;
}  // namespace Brimwell::Engine

namespace Brimwell::View {

struct ArtCatalog;

struct CoinFlight {
    // Flight time of one coin, and the delay between two coins' departures, in seconds.
    static constexpr float Each = 0.55f;
    static constexpr float Stagger = 0.06f;
    static constexpr float ArcHeight = 180;
    static constexpr float ArrivalScale = 0.7f;
    static constexpr float Swell = 0.14f;
    static constexpr float SwellTime = 0.3f;

    // Flies `count` coins "FlyingCoin" from `start` (a point in `layer`'s local frame) to `target`
    // (usually the coin counter; without one the coins rise 900 units and nothing swells). Every coin
    // is added to `flying` (when given) as it is made and removed as it is destroyed. `host` runs the
    // counter's swell. The art catalog must outlive the routine.
    static Engine::Routine Run(Engine::Component* host, const ArtCatalog& art, Engine::SceneObject* layer, Engine::Vec3 start,
                               Engine::RectNode* target, int count, std::vector<Engine::SceneObject*>* flying);
    // The counter's swell: 0.3 s up to 1.14 and back, then exactly 1.
    static Engine::Routine Bump(Engine::RectNode* target);
    // Destroys every coin still listed, empties the list and puts the counter back at scale 1.
    static void Clear(std::vector<Engine::SceneObject*>& flying, Engine::RectNode* target);
};

}  // namespace Brimwell::View
