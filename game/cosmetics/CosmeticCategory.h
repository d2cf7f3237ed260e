#pragma once
// The two kinds of design. Stored in the save file as these numbers; never renumber.
#include <cstdint>

namespace Brimwell::Cosmetics {

enum class CosmeticCategory : std::int32_t {
    Background = 0,
    Bottle = 1,
};

} // namespace Brimwell::Cosmetics
