/*
 * Gives the object a box collider on creation, keeping one already there.
 */
#include "host/input/ContainerTarget.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"

namespace Brimwell::Runtime {

void ContainerTarget::OnCreate() { Object().GetOrAdd<Engine::BoxCollider>(); }

}  // namespace Brimwell::Runtime
