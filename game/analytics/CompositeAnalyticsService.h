#pragma once
// Hands every event to several sinks, in order. A sink that raises an error does not keep the event
// from the sinks after it: the error goes to OnError when set and is dropped otherwise.
#include "game/analytics/IAnalyticsService.h"

#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace Brimwell::Analytics {

class CompositeAnalyticsService final : public IAnalyticsService {
public:
    // The targets are fixed here; null entries are skipped when events are passed on.
    explicit CompositeAnalyticsService(std::vector<std::shared_ptr<IAnalyticsService>> targets = {});

    void LogEvent(std::string_view eventName, const AnalyticsParameterMap* parameters) override;

    const std::vector<std::shared_ptr<IAnalyticsService>>& Targets() const noexcept { return targets_; }

    // Receives each error a target raised.
    std::function<void(std::exception_ptr)> OnError;

private:
    std::vector<std::shared_ptr<IAnalyticsService>> targets_;
};

}  // namespace Brimwell::Analytics
