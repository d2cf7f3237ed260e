/*
 * Ties the type and field names used in scene data to the component types and to small setters,
 * each of which converts the scene value and writes it into the component it is handed. The name
 * strings are the contract with the scene data: renaming one here leaves scenes that use the old
 * name unmatched.
 */
#include "host/input/InputComponents.h"

#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "host/input/BackButtonInput.h"
#include "host/input/BoardTapInput.h"
#include "host/input/ContainerTarget.h"

namespace Brimwell::Runtime {

void RegisterInputComponents(ComponentRegistry& registry)
{
    registry.Register<BoardTapInput>("BoardTapInput").Field("worldCamera", [](BoardTapInput& input, const SceneField& value) {
        input.worldCamera = value.Reference<Engine::Camera>();
    });
    registry.Register<BackButtonInput>("BackButtonInput");
    registry.Register<ContainerTarget>("ContainerTarget").Field("index", [](ContainerTarget& target, const SceneField& value) {
        target.SetIndex(value.Int32());
    });
    registry.Register<Engine::Camera>("Camera")
        .Field("halfHeight", [](Engine::Camera& camera, const SceneField& value) { camera.halfHeight = value.Float(); })
        .Field("clearColor", [](Engine::Camera& camera, const SceneField& value) { camera.clearColor = value.Colour(); });
    // Both fields are read as three-part vectors and cut to x and y, since the box is
    // two-dimensional.
    registry.Register<Engine::BoxCollider>("BoxCollider")
        .Field("size", [](Engine::BoxCollider& box, const SceneField& value) { box.SetSize(value.Vector3().XY()); })
        .Field("offset", [](Engine::BoxCollider& box, const SceneField& value) { box.SetOffset(value.Vector3().XY()); });
}

}  // namespace Brimwell::Runtime
