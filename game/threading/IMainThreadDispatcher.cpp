/*
 * Keeps one non-owning pointer per thread, so registering a dispatcher on one thread leaves the
 * others' answers unchanged.
 */
#include "game/threading/IMainThreadDispatcher.h"

namespace Brimwell::Gameplay {

namespace {
thread_local IMainThreadDispatcher* currentDispatcher = nullptr;
}

IMainThreadDispatcher* IMainThreadDispatcher::Current() noexcept { return currentDispatcher; }

void IMainThreadDispatcher::SetCurrent(IMainThreadDispatcher* dispatcher) noexcept { currentDispatcher = dispatcher; }

}  // namespace Brimwell::Gameplay
