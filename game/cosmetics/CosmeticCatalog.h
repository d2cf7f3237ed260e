#pragma once
// A read-only lookup over a list of designs. The service container builds the one catalog at start-up
// from the configuration's list and shares it for the life of the process; it never changes after
// construction.
#include "game/cosmetics/CosmeticCategory.h"
#include "game/cosmetics/CosmeticDefinition.h"

#include <cstdint>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <functional>
#include <map>
#include <vector>

namespace Brimwell::Cosmetics {

class CosmeticCatalog {
public:
    // Keeps, in order, the items with an id and a defined category and drops the rest silently.
    // Throws ArgumentError "Duplicate cosmetic id '<id>'." when two kept items share an id.
    explicit CosmeticCatalog(std::vector<CosmeticDefinition> items);
    // The accepted items in the order given.
    const std::vector<CosmeticDefinition>& All() const noexcept { return all_; }

    // The item with exactly this id, or null. The pointer lives as long as the catalog.
    const CosmeticDefinition* Get(std::string_view id) const;

    // The items of one category in catalog order, as a view over All().
    auto InCategory(CosmeticCategory category) const
    {
        return all_ | std::views::filter([category](const CosmeticDefinition& item) {
                   return item.category == category;
               });
    }

    // The first item of the category whose unlock is Default, or null.
    const CosmeticDefinition* DefaultFor(CosmeticCategory category) const;

    // The built-in catalog for a game of `stageCount` stages, as a fresh list: the default
    // background, the coin backgrounds, the stage backgrounds the stage count reaches, the grant-only
    // and the achievement backgrounds, then the same for bottle skins.
    static std::vector<CosmeticDefinition> CreateDefaultItems(std::int32_t stageCount);

    // The English title of an id: the pieces after the first "_", each capitalised, joined by blanks
    // ("bg_mint_breeze" -> "Mint Breeze"); empty pieces are kept, an id without "_" gives "".
    static std::string Title(std::string_view id);

    // Whether `category` is one of the defined values (a stored number may be anything).
    static bool IsDefined(CosmeticCategory category) noexcept;

private:
    void Index();

    std::vector<CosmeticDefinition> all_;
    std::map<std::string, std::size_t, std::less<>> byId_; // id -> position in all_
};

} // namespace Brimwell::Cosmetics
