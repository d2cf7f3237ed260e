#pragma once
// The coins a cleared stage pays.
#include "core/Saturating.h"

#include <cstdint>

namespace Brimwell::Economy {

struct CompletionReward {
    std::int32_t BaseCoins = 0;  // for the clear itself
    std::int32_t StarBonus = 0;  // the first three-star clear's bonus, 0 when none

    std::int32_t Total() const noexcept { return SaturatingAdd(BaseCoins, StarBonus); }

    bool operator==(const CompletionReward&) const = default;
};

}  // namespace Brimwell::Economy
