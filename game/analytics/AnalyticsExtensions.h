#pragma once
// The one way game code logs an analytics event.
#include "game/analytics/IAnalyticsService.h"

#include <initializer_list>
#include <string_view>
#include <utility>

namespace Brimwell::Analytics {

class AnalyticsExtensions {
public:
    AnalyticsExtensions() = delete;

    using Pair = std::pair<std::string_view, AnalyticsValue>;

    // Builds the parameter map from `pairs` in order (a key given twice keeps its first position and
    // its last value) and hands it to `analytics`; does nothing when `analytics` is null. Errors of the
    // sink are not caught.
    static void Log(IAnalyticsService* analytics, std::string_view eventName, std::initializer_list<Pair> pairs = {});
};

}  // namespace Brimwell::Analytics
