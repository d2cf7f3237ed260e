#pragma once
// One design: a background or a bottle skin. A plain record; the configuration stores a list of them
// under these field names.
#include "game/cosmetics/CosmeticCategory.h"
#include "game/cosmetics/CosmeticTier.h"
#include "game/cosmetics/CosmeticUnlock.h"

#include <cstdint>
#include <string>

namespace Brimwell::Cosmetics {

struct CosmeticDefinition {
    // "bg_..." for backgrounds, "bottle_..." for bottle skins; unique within a catalog.
    std::string id;
    // English title made from the id; shown only when CosmeticNames has no Persian name.
    std::string displayName;
    CosmeticCategory category = CosmeticCategory::Background;
    CosmeticUnlock unlock = CosmeticUnlock::Default;
    std::int32_t coinPrice = 0;   // 0 unless unlock is Coins
    std::int32_t unlockStage = 0; // 0 unless unlock is Stage
    CosmeticTier tier = CosmeticTier::Standard;

    bool operator==(const CosmeticDefinition&) const = default;
};

} // namespace Brimwell::Cosmetics
