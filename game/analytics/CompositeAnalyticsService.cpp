/*
 * Passes one event to its targets in turn, with a separate try around each, so that a failing
 * target does not end the loop.
 */
#include "game/analytics/CompositeAnalyticsService.h"

namespace Brimwell::Analytics {

CompositeAnalyticsService::CompositeAnalyticsService(std::vector<std::shared_ptr<IAnalyticsService>> targets)
    : targets_(std::move(targets))
{
}

void CompositeAnalyticsService::LogEvent(std::string_view eventName, const AnalyticsParameterMap* parameters)
{
    for (const auto& target : targets_) {
        if (!target) {
            continue;
        }
        try {
            target->LogEvent(eventName, parameters);
        } catch (...) {
            if (OnError) {
                // OnError must not raise: it runs outside the try, so its error would leave
                // LogEvent.
                OnError(std::current_exception());
            }
        }
    }
}

}  // namespace Brimwell::Analytics
