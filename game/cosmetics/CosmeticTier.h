#pragma once
// Rarity of a design. It only drives presentation (the shop's frames and ribbons).
#include <cstdint>

namespace Brimwell::Cosmetics {

enum class CosmeticTier : std::int32_t {
    Standard = 0,
    Rare = 1,
    Epic = 2,
    Legendary = 3,
};

} // namespace Brimwell::Cosmetics
