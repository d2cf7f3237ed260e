/*
 * Turns a list of pairs into a parameter map and hands it to the sink within one call.
 */
#include "game/analytics/AnalyticsExtensions.h"

namespace Brimwell::Analytics {

void AnalyticsExtensions::Log(IAnalyticsService* analytics, std::string_view eventName,
                              std::initializer_list<Pair> pairs)
{
    if (analytics == nullptr) {
        return;
    }
    AnalyticsParameterMap parameters(pairs.size());
    for (const auto& [key, value] : pairs) {
        parameters.Set(key, value);
    }
    // The map is a local, so the pointer is valid only until Log returns; an event without pairs
    // passes an empty map, not null.
    analytics->LogEvent(eventName, &parameters);
}

}  // namespace Brimwell::Analytics
