/*
 * Passes each error line to a replaceable sink, or to standard error with a newline while the sink
 * is empty.
 */
#include "engine/render/RenderLog.h"

#include <iostream>

namespace Brimwell::Engine::RenderLog {

namespace {
std::function<void(const std::string&)>& Sink() {
    static std::function<void(const std::string&)> sink;
    return sink;
}
}  // namespace

void Error(const std::string& line) {
    if (Sink()) Sink()(line);
    else std::cerr << line << '\n';
}

void SetSink(std::function<void(const std::string&)> sink) { Sink() = std::move(sink); }

}  // namespace Brimwell::Engine::RenderLog
