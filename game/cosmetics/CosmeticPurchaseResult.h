#pragma once
// What a purchase of a design with coins came to.
#include <cstdint>

namespace Brimwell::Cosmetics {

enum class CosmeticPurchaseResult : std::int32_t {
    Purchased = 0,
    AlreadyOwned = 1,
    NotForSale = 2,        // not a coin design: default, stage, achievement or grant-only
    InsufficientCoins = 3, // the balance does not cover the price; nothing changed
    Unknown = 4,           // no such design in the catalog
};

} // namespace Brimwell::Cosmetics
