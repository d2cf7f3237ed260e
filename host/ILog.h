#pragma once
// The log the host writes to: the engine log in the running game, a recording fake in tests, so host
// services can be tested without the engine. Lines carry their own bracketed tag ("[Save] ...",
// "[Analytics] ..."). Called on the main thread; the host owns the log and keeps it for the life of the
// services that write to it.
#include <string_view>

namespace Brimwell::Runtime {

class ILog {
public:
    virtual ~ILog() = default;
    virtual void Info(std::string_view line) = 0;
    virtual void Warning(std::string_view line) = 0;
    virtual void Error(std::string_view line) = 0;
};

}  // namespace Brimwell::Runtime
