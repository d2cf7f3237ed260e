#include "view/kit/UiRaycast.h"

#include "engine/ui/EventSystem.h"

#include <vector>

namespace Brimwell::View {

namespace {

// One list for every call: the board asks on every press.
std::vector<Engine::RaycastHit> Hits;

}  // namespace

bool UiRaycast::IsOverUi(Engine::Vec2 screenPosition) {
    if (!Engine::EventSystem::Current()) return false;
    Hits.clear();
    Engine::EventSystem::RaycastAll(screenPosition, Hits);
    return !Hits.empty();
}

}  // namespace Brimwell::View
