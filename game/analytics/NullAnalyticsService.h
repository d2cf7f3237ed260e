#pragma once
// A sink that drops every event: the stand-in when the host supplies no analytics.
#include "game/analytics/IAnalyticsService.h"

namespace Brimwell::Analytics {

class NullAnalyticsService final : public IAnalyticsService {
public:
    void LogEvent(std::string_view, const AnalyticsParameterMap*) override {}
};

}  // namespace Brimwell::Analytics
