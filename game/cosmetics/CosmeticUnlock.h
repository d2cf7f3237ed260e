#pragma once
// How a design is obtained. Stored in the configuration's design list as these numbers.
#include <cstdint>

namespace Brimwell::Cosmetics {

enum class CosmeticUnlock : std::int32_t {
    Default = 0,     // owned by every player from the start
    Coins = 1,       // bought for its coin price
    GrantOnly = 2,   // owned only when the record already lists it or something grants it by id
    Achievement = 3, // an achievement's reward
    Stage = 4,       // granted once its unlock stage has been cleared
};

} // namespace Brimwell::Cosmetics
