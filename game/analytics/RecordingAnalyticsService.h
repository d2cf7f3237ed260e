#pragma once
// A sink that keeps every event it is given, in logging order, for tests and development tools.
// Nothing trims the list.
#include "game/analytics/IAnalyticsService.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Brimwell::Analytics {

class RecordingAnalyticsService final : public IAnalyticsService {
public:
    using Event = std::pair<std::string, AnalyticsParameterMap>;

    // Records the name with a copy of the parameters; no parameters record an empty map.
    void LogEvent(std::string_view eventName, const AnalyticsParameterMap* parameters) override;

    const std::vector<Event>& Events() const noexcept { return events_; }
    // Recorded events whose name equals `eventName` exactly.
    int Count(std::string_view eventName) const;
    // The parameters of the newest event of that name, or null.
    const AnalyticsParameterMap* Last(std::string_view eventName) const;
    void Clear() { events_.clear(); }

private:
    std::vector<Event> events_;
};

}  // namespace Brimwell::Analytics
