#pragma once
// Registers the tap and back-key inputs and the engine components a scene needs around them:
//   BoardTapInput   "worldCamera": the path of an object with a Camera (null: the main camera)
//   BackButtonInput no fields
//   ContainerTarget "index"
//   Camera          "halfHeight" (world units), "clearColor" ([r, g, b] or [r, g, b, a])
//   BoxCollider     "size" and "offset" ([x, y])
#include "host/ComponentRegistry.h"

namespace Brimwell::Runtime {

void RegisterInputComponents(ComponentRegistry& registry);

}  // namespace Brimwell::Runtime
