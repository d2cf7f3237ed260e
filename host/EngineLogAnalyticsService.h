#pragma once
// The analytics sink of development builds: every event becomes one information line of the log,
// "[Analytics] " + name, then " key=value" for each parameter in order ("[Analytics] stage_started
// stage_id=12"). Events named in the muted list (exact, case-sensitive names) write nothing; the host
// mutes "move_made", which fires on every pour. One instance serves one thread at a time: the line
// buffer is reused for every event.
#include "game/analytics/IAnalyticsService.h"
#include "host/ILog.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Brimwell::Runtime {

class EngineLogAnalyticsService final : public Analytics::IAnalyticsService {
public:
    // Throws ArgumentNullError("log").
    explicit EngineLogAnalyticsService(std::shared_ptr<ILog> log, const std::vector<std::string>& muted = {});

    void LogEvent(std::string_view eventName, const Analytics::AnalyticsParameterMap* parameters) override;

    bool IsMuted(std::string_view eventName) const;

private:
    std::shared_ptr<ILog> log_;
    std::set<std::string, std::less<>> muted_;
    std::string builder_;
};

}  // namespace Brimwell::Runtime
