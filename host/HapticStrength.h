#pragma once
// How strongly a cue is felt. The numbers are stored in authored data; the cue table names them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Brimwell::Runtime {

enum class HapticStrength : std::int32_t {
    None = 0,
    Light = 1,
    Medium = 2,
    Strong = 3,
    Success = 4,
};

// The member's name ("Medium"); a value outside the enumeration gives its number.
std::string ToString(HapticStrength strength);
// The member of that exact name, or none.
std::optional<HapticStrength> HapticStrengthNamed(std::string_view name);

}  // namespace Brimwell::Runtime
