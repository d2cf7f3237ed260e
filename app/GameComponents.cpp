/*
 * Passes one registry in turn to the host, input, sound and view registration functions, so it
 * ends up holding the component types of all four.
 */
#include "app/GameComponents.h"

#include "host/HostComponents.h"
#include "host/SoundComponents.h"
#include "host/input/InputComponents.h"
#include "view/screens/GameViewComponents.h"

namespace Brimwell::Program {

void RegisterGameComponents(Runtime::ComponentRegistry& registry)
{
    Runtime::RegisterHostComponents(registry);
    Runtime::RegisterInputComponents(registry);
    Runtime::RegisterSoundComponents(registry);
    View::RegisterViewComponents(registry);
}

}  // namespace Brimwell::Program
