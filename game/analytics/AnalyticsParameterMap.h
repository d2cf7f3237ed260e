#pragma once
// The parameters of one analytics event: keys with values, kept in the order in which each key was
// first set, the order in which sinks that write events out write them. Events carry a handful of
// parameters, so lookups are a plain scan.
#include "game/analytics/AnalyticsValue.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Brimwell::Analytics {

class AnalyticsParameterMap {
public:
    using Entry = std::pair<std::string, AnalyticsValue>;

    AnalyticsParameterMap() = default;
    explicit AnalyticsParameterMap(std::size_t expectedCount) { entries_.reserve(expectedCount); }

    // A key set again keeps its first position and takes the new value.
    void Set(std::string_view key, AnalyticsValue value);
    // The value under `key`, or null.
    const AnalyticsValue* Find(std::string_view key) const;
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }

    std::size_t Size() const noexcept { return entries_.size(); }
    bool Empty() const noexcept { return entries_.empty(); }
    // The keys in order; handy for checking the order of an event's parameters.
    std::vector<std::string> Keys() const;

    auto begin() const noexcept { return entries_.begin(); }
    auto end() const noexcept { return entries_.end(); }

    bool operator==(const AnalyticsParameterMap&) const = default;

private:
    std::vector<Entry> entries_;
};

}  // namespace Brimwell::Analytics
