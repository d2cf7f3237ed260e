#pragma once
// Every component type the game's scene description may name, registered by the library that owns it.
// The program's folder may link every layer, so the view's registration joins here and host/ never
// needs to know a view type.
#include "host/ComponentRegistry.h"

namespace Brimwell::Program {

void RegisterGameComponents(Runtime::ComponentRegistry& registry);

}  // namespace Brimwell::Program
