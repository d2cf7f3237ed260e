/*
 * Converts haptic strengths to and from their names through one table, so a name written by
 * ToString is found again by HapticStrengthNamed.
 */
#include "host/HapticStrength.h"

#include <array>
#include <utility>

namespace Brimwell::Runtime {

namespace {

constexpr std::array<std::pair<HapticStrength, std::string_view>, 5> Names{{
    {HapticStrength::None, "None"},
    {HapticStrength::Light, "Light"},
    {HapticStrength::Medium, "Medium"},
    {HapticStrength::Strong, "Strong"},
    {HapticStrength::Success, "Success"},
}};

}  // namespace

std::string ToString(HapticStrength strength) {
    for (const auto& [member, name] : Names)
        if (member == strength) return std::string(name);
    // A value outside the table, say 7, becomes "7", which HapticStrengthNamed does not read back.
    return std::to_string(static_cast<std::int32_t>(strength));
}

std::optional<HapticStrength> HapticStrengthNamed(std::string_view name) {
    for (const auto& [member, spelled] : Names)
        if (spelled == name) return member;
    return std::nullopt;
}

}  // namespace Brimwell::Runtime
