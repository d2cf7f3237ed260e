#pragma once
// The four assists a player can buy inside a stage.
#include <cstdint>
#include <string>

namespace Brimwell::Economy {

enum class AssistType : std::int32_t {
    Undo = 0,
    Hint = 1,
    ExtraBottle = 2,
    ExtraMoves = 3,
};

// The member's name as spelled ("ExtraBottle"); a value outside the enumeration gives its number.
std::string ToString(AssistType type);

} // namespace Brimwell::Economy
