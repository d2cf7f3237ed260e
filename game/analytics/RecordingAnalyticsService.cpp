/*
 * Appends a copy of each event to a list that Count and Last search by name. The copy is needed
 * because the caller's map may be gone after the call.
 */
#include "game/analytics/RecordingAnalyticsService.h"

namespace Brimwell::Analytics {

void RecordingAnalyticsService::LogEvent(std::string_view eventName, const AnalyticsParameterMap* parameters)
{
    events_.emplace_back(std::string(eventName), parameters ? *parameters : AnalyticsParameterMap());
}

int RecordingAnalyticsService::Count(std::string_view eventName) const
{
    int count = 0;
    for (const auto& event : events_) {
        if (event.first == eventName) {
            ++count;
        }
    }
    return count;
}

// Searches from the back to meet the newest match first. The pointer is invalid after Clear, or
// once a later LogEvent makes the vector grow.
const AnalyticsParameterMap* RecordingAnalyticsService::Last(std::string_view eventName) const
{
    for (auto it = events_.rbegin(); it != events_.rend(); ++it) {
        if (it->first == eventName) {
            return &it->second;
        }
    }
    return nullptr;
}

}  // namespace Brimwell::Analytics
