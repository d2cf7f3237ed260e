#pragma once
// Every number the player reads is written in Extended Arabic-Indic digits (U+06F0 to U+06F9), grouped
// by the Arabic thousands separator (U+066C) where a screen shows an amount. The forms never depend on
// the device's language settings. Stateless; any thread.
#include <cstdint>
#include <string>
#include <string_view>

namespace Brimwell::View {

struct PersianNumbers {
    static constexpr std::string_view ThousandsSeparator = "\u066C";

    // The plain decimal form ("-" in front of a negative value, no grouping), in Persian digits. Takes
    // 32-bit and 64-bit values alike.
    static std::string Format(std::int64_t value);
    // Groups of three digits from the right, separated by U+066C ("0" for 0), in Persian digits. The
    // most negative value is written from its unsigned magnitude.
    static std::string FormatGrouped(std::int64_t value);
    // Every '0' .. '9' becomes U+06F0 .. U+06F9; everything else stays as it is.
    static std::string ToPersian(std::string_view latin);
};

}  // namespace Brimwell::View
