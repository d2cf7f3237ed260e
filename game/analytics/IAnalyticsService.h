#pragma once
// Where the game's analytics events go. Game code never calls this directly but logs through
// AnalyticsExtensions::Log; the host chooses the sink and the service container substitutes a null
// sink when it supplies none. Called on the main thread only; a sink needs no locking. The sink reads
// `parameters` during the call only and keeps a copy if it needs one. An error a sink raises reaches
// the game code that logged the event, so sinks given to the game should not raise.
#include "game/analytics/AnalyticsParameterMap.h"

#include <string_view>

namespace Brimwell::Analytics {

class IAnalyticsService {
public:
    virtual ~IAnalyticsService() = default;
    // One event; `parameters` may be null for an event without any.
    virtual void LogEvent(std::string_view eventName, const AnalyticsParameterMap* parameters) = 0;
};

}  // namespace Brimwell::Analytics
