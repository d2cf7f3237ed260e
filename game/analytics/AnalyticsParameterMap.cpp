/*
 * Keeps an event's parameters in a vector and finds keys by comparing them in turn. Set replaces
 * the value of a known key instead of appending, so Find can stop at the first match.
 */
#include "game/analytics/AnalyticsParameterMap.h"

namespace Brimwell::Analytics {

void AnalyticsParameterMap::Set(std::string_view key, AnalyticsValue value)
{
    for (auto& entry : entries_) {
        if (entry.first == key) {
            entry.second = std::move(value);
            return;
        }
    }
    entries_.emplace_back(std::string(key), std::move(value));
}

// The result points into the vector: a later Set that adds a key may reallocate and leave it
// dangling.
const AnalyticsValue* AnalyticsParameterMap::Find(std::string_view key) const
{
    for (const auto& entry : entries_) {
        if (entry.first == key) {
            return &entry.second;
        }
    }
    return nullptr;
}

std::vector<std::string> AnalyticsParameterMap::Keys() const
{
    std::vector<std::string> keys;
    keys.reserve(entries_.size());
    for (const auto& entry : entries_) {
        keys.push_back(entry.first);
    }
    return keys;
}

}  // namespace Brimwell::Analytics
