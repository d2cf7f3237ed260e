/*
 * A chain of early exits, run every frame, that goes from service and state checks through the
 * pointer to the camera and physics lookups, and ends in at most one tap on the session.
 */
#include "host/input/BoardTapInput.h"

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics2D.h"
#include "game/flow/GameState.h"
#include "host/GameBootstrap.h"
#include "host/input/ContainerTarget.h"

#include <memory>

namespace Brimwell::Runtime {

void BoardTapInput::OnFrame()
{
    const std::shared_ptr<Core::GameServices> services = GameBootstrap::Services();
    if (!services) return;
    const std::shared_ptr<Gameplay::PuzzleSession> play = services->Flow().Session();
    if (!play) return;
    const Core::GameState state = services->States().Current();
    if (state != Core::GameState::Playing && state != Core::GameState::StageFailed) return;
    if (!Engine::Input::PointerPresent() || !Engine::Input::PointerPressedThisFrame()) return;

    const Engine::Vec2 point = Engine::Input::PointerPosition();
    // Asked with the raw screen point, before the camera and physics work; an unset hook blocks
    // nothing.
    if (IsScreenPointBlocked && IsScreenPointBlocked(point)) return;
    Engine::Camera* camera = worldCamera ? worldCamera.Get() : Engine::Camera::Main();
    if (camera == nullptr) return;
    const Engine::Vec3 world = camera->ScreenToWorld({point.x, point.y, 0.0f});
    // The query gets this component's own scene, and the world point loses its depth because the
    // colliders are flat.
    Engine::BoxCollider* collider = Engine::Physics2D::PointQuery(world.XY(), &OwnerScene());
    if (collider == nullptr) return;
    const ContainerTarget* target = collider->Object().GetInAncestors<ContainerTarget>();
    if (target == nullptr) return;
    // This hook needs the container's index, so it has to wait until the target is found.
    if (IsContainerBlocked && IsContainerBlocked(target->Index())) return;
    play->Tap(target->Index());
}

}  // namespace Brimwell::Runtime
