#pragma once
// The host's log (ILog) written to the engine log. Thread-safe, as the engine log is.
#include "host/ILog.h"

namespace Brimwell::Runtime {

class EngineLog final : public ILog {
public:
    void Info(std::string_view line) override;
    void Warning(std::string_view line) override;
    void Error(std::string_view line) override;
};

}  // namespace Brimwell::Runtime
