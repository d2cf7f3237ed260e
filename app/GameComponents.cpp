#include "app/GameComponents.h"

#include "host/HostComponents.h"
#include "host/SoundComponents.h"
#include "host/input/InputComponents.h"

namespace Brimwell::Program {

void RegisterGameComponents(Runtime::ComponentRegistry& registry)
{
    Runtime::RegisterHostComponents(registry);
    Runtime::RegisterInputComponents(registry);
    Runtime::RegisterSoundComponents(registry);
    // The view layer's registration is the one line that joins here once its root exists.
}

}  // namespace Brimwell::Program
