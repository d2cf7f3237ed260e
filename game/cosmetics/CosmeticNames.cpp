/*
 * Looks a design's Persian name up in a hash map built once, on the first call, from
 * CosmeticContent::Names(), whose text must stay in place because the map holds only views.
 */
#include "game/cosmetics/CosmeticNames.h"

#include "game/cosmetics/CosmeticContent.h"

#include <unordered_map>

namespace Brimwell::Cosmetics {

std::optional<std::string_view> CosmeticNames::Get(std::string_view id)
{
    static const std::unordered_map<std::string_view, std::string_view> byId = [] {
        std::unordered_map<std::string_view, std::string_view> map;
        for (const DesignName& entry : CosmeticContent::Names()) map.emplace(entry.id, entry.name);
        return map;
    }();
    const auto it = byId.find(id);
    if (it == byId.end()) return std::nullopt;
    return it->second;
}

} // namespace Brimwell::Cosmetics
