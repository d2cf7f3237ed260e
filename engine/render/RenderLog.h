#pragma once
// Where engine/render reports trouble that must not stop a frame (a shader that does not compile, a
// missing file). Tests can capture it.
#include <functional>
#include <string>

namespace Brimwell::Engine::RenderLog {

// Sends the line to the sink (standard error unless one is set).
void Error(const std::string& line);
// Replaces the sink; an empty function restores standard error.
void SetSink(std::function<void(const std::string&)> sink);

}  // namespace Brimwell::Engine::RenderLog
