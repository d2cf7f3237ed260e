/*
 * Calls malloc_trim when __GLIBC__ is defined, otherwise does nothing.
 */
#include "engine/core/FreeMemory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Brimwell::Engine {

void ReturnFreeMemory() {
#if defined(__GLIBC__)
    ::malloc_trim(0);
#endif
}

}  // namespace Brimwell::Engine
