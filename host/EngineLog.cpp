/*
 * Passes each line unchanged to the engine log function of the same severity and keeps no state.
 */
#include "host/EngineLog.h"

#include "engine/core/Log.h"

namespace Brimwell::Runtime {

void EngineLog::Info(std::string_view line) { Engine::Log::Info(line); }
void EngineLog::Warning(std::string_view line) { Engine::Log::Warning(line); }
void EngineLog::Error(std::string_view line) { Engine::Log::Error(line); }

}  // namespace Brimwell::Runtime
