#pragma once
// The view's scene component types, for the program's registry: "GameView" with its fields "art" (the
// art catalog asset's name, read when the description is built), "worldCamera" (an object with a
// camera) and "tapInput" (an object with a tap input). The catalog is read through the process-wide
// asset door, so the graphics device must be live when the description is built. A catalog with any
// error, or a shader the view draws with that does not compile, refuses the field: the scene is not
// built and the program stops with the reason rather than drawing blank buttons.
#include "host/ComponentRegistry.h"

namespace Brimwell::View {

void RegisterViewComponents(Runtime::ComponentRegistry& registry);

}  // namespace Brimwell::View
