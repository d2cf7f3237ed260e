#pragma once
// One parameter value of an analytics event: a 32-bit integer, a text, a double or a boolean, or
// nothing at all (a value that was never set). The constructors are explicit about each kind, so a
// string literal is a text and never silently a boolean.
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace Brimwell::Analytics {

class AnalyticsValue {
public:
    enum class Kind { None, Int, Text, Double, Bool };

    AnalyticsValue() = default;
    AnalyticsValue(std::int32_t value) : value_(value) {}
    AnalyticsValue(double value) : value_(value) {}
    AnalyticsValue(bool value) : value_(value) {}
    AnalyticsValue(std::string value) : value_(std::move(value)) {}
    AnalyticsValue(std::string_view value) : value_(std::string(value)) {}
    AnalyticsValue(const char* value) : value_(std::string(value)) {}
    // Counts wider than 32 bits are a mistake at the call site: convert explicitly.
    template <std::integral T>
        requires(!std::same_as<T, std::int32_t> && !std::same_as<T, bool>)
    AnalyticsValue(T) = delete;

    Kind GetKind() const noexcept { return static_cast<Kind>(value_.index()); }
    bool IsNone() const noexcept { return GetKind() == Kind::None; }

    // Each throws InvalidOperationError when the value is of another kind.
    std::int32_t AsInt() const;
    const std::string& AsText() const;
    double AsDouble() const;
    bool AsBool() const;

    // The value as a log line writes it: decimal numbers, the text itself, "True" or "False"; an empty
    // text for no value.
    std::string ToString() const;

    bool operator==(const AnalyticsValue&) const = default;

private:
    std::variant<std::monostate, std::int32_t, std::string, double, bool> value_;
};

}  // namespace Brimwell::Analytics
