/*
 * Turns an event into one line in a reused buffer and hands it to the injected log, unless the
 * muted set, copied at construction, holds the event's name.
 */
#include "host/EngineLogAnalyticsService.h"

#include "core/Errors.h"

namespace Brimwell::Runtime {

EngineLogAnalyticsService::EngineLogAnalyticsService(std::shared_ptr<ILog> log, const std::vector<std::string>& muted)
    : log_(std::move(log)), muted_(muted.begin(), muted.end())
{
    if (!log_) {
        throw ArgumentNullError("log");
    }
    builder_.reserve(128);
}

bool EngineLogAnalyticsService::IsMuted(std::string_view eventName) const
{
    // The set's transparent comparator lets find take the view without building a std::string.
    return muted_.find(eventName) != muted_.end();
}

void EngineLogAnalyticsService::LogEvent(std::string_view eventName,
                                         const Analytics::AnalyticsParameterMap* parameters)
{
    if (IsMuted(eventName)) {
        return;
    }
    builder_.clear();
    builder_.append("[Analytics] ").append(eventName);
    if (parameters != nullptr) {
        for (const auto& [key, value] : *parameters) {
            builder_.append(" ").append(key).append("=").append(value.ToString());
        }
    }
    // The log receives text from the shared buffer, which the next unmuted event overwrites.
    log_->Info(builder_);
}

}  // namespace Brimwell::Runtime
