/*
 * Filters a list of designs into a vector, indexes it by id and answers lookups from the two; it
 * also assembles the built-in list a catalog can be made from. The index stores positions in the
 * vector, so it is built after filtering has finished, and a later change to the vector would
 * leave it pointing at the wrong items. The built-in list takes ids, prices and tiers from
 * CosmeticContent and derives each title from the id.
 */
#include "game/cosmetics/CosmeticCatalog.h"

#include "core/Errors.h"
#include "core/Text.h"
#include "game/cosmetics/CosmeticContent.h"

namespace Brimwell::Cosmetics {

CosmeticCatalog::CosmeticCatalog(std::vector<CosmeticDefinition> items)
{
    all_.reserve(items.size());
    for (auto& item : items) {
        if (!item.id.empty() && IsDefined(item.category)) all_.push_back(std::move(item));
    }
    Index();
}

void CosmeticCatalog::Index()
{
    for (std::size_t i = 0; i < all_.size(); ++i) {
        // emplace leaves the first entry in place and reports false for a repeat. Both categories
        // share this one map, so an id must be unique across backgrounds and bottles together.
        if (!byId_.emplace(all_[i].id, i).second) {
            throw ArgumentError("Duplicate cosmetic id '" + all_[i].id + "'.");
        }
    }
}

const CosmeticDefinition* CosmeticCatalog::Get(std::string_view id) const
{
    const auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : &all_[it->second];
}

const CosmeticDefinition* CosmeticCatalog::DefaultFor(CosmeticCategory category) const
{
    for (const auto& item : all_) {
        if (item.category == category && item.unlock == CosmeticUnlock::Default) return &item;
    }
    return nullptr;
}

bool CosmeticCatalog::IsDefined(CosmeticCategory category) noexcept
{
    // A new category has to be added here as well, or the constructor drops all its items.
    return category == CosmeticCategory::Background || category == CosmeticCategory::Bottle;
}

std::string CosmeticCatalog::Title(std::string_view id)
{
    std::size_t separator = id.find('_');
    if (separator == std::string_view::npos) return {};
    std::string title;
    bool firstPiece = true;
    while (true) {
        const std::size_t start = separator + 1;
        const std::size_t end = id.find('_', start);
        // For "bg_mint_breeze" the separators are at 2 and 7, giving "mint" and then "breeze". An
        // id ending in "_" makes `start` equal the length, which substr accepts and answers with
        // an empty piece.
        const std::string_view piece = id.substr(start, end == std::string_view::npos ? id.npos : end - start);
        // A flag rather than title.empty(): in "a__b" the first piece is empty, yet the blank
        // after it is kept, giving " B".
        if (!firstPiece) title += ' ';
        firstPiece = false;
        if (!piece.empty()) {
            title += Text::AsciiUpper(piece.front());
            title.append(piece.substr(1));
        }
        if (end == std::string_view::npos) return title;
        separator = end;
    }
}

namespace {

CosmeticDefinition Design(std::string_view id, CosmeticCategory category, CosmeticUnlock unlock, std::int32_t price,
                          std::int32_t stage, CosmeticTier tier)
{
    return CosmeticDefinition{std::string(id), CosmeticCatalog::Title(id), category, unlock, price, stage, tier};
}

void AppendCategory(std::vector<CosmeticDefinition>& items, CosmeticCategory category, std::string_view defaultId,
                    std::span<const PremiumDesign> premium, std::span<const std::string_view> stageRewards,
                    std::int32_t stageCount)
{
    items.push_back(Design(defaultId, category, CosmeticUnlock::Default, 0, 0, CosmeticTier::Standard));
    for (const PremiumDesign& design : premium) {
        items.push_back(Design(design.id, category, CosmeticUnlock::Coins, design.price, 0, design.tier));
    }
    // The count is capped at the length of the list, which keeps the index n - 1 below in range.
    const std::int32_t rewards = CosmeticContent::StageRewardCount(stageCount, stageRewards.size());
    for (std::int32_t n = 1; n <= rewards; ++n) {
        items.push_back(Design(stageRewards[static_cast<std::size_t>(n - 1)], category, CosmeticUnlock::Stage, 0,
                               n * CosmeticContent::StageRewardInterval, CosmeticTier::Standard));
    }
}

} // namespace

std::vector<CosmeticDefinition> CosmeticCatalog::CreateDefaultItems(std::int32_t stageCount)
{
    std::vector<CosmeticDefinition> items;
    AppendCategory(items, CosmeticCategory::Background, CosmeticContent::DefaultBackground,
                   CosmeticContent::PremiumBackgrounds(), CosmeticContent::StageBackgrounds(), stageCount);
    items.push_back(Design(CosmeticContent::GrantOnlyBackground, CosmeticCategory::Background,
                           CosmeticUnlock::GrantOnly, 0, 0, CosmeticTier::Epic));
    items.push_back(Design(CosmeticContent::AchievementBackground, CosmeticCategory::Background,
                           CosmeticUnlock::Achievement, 0, 0, CosmeticTier::Epic));
    // Bottles get no grant-only or achievement design, so 1,000 stages give 1 + 20 + 50 + 2 = 73
    // backgrounds and 71 bottles.
    AppendCategory(items, CosmeticCategory::Bottle, CosmeticContent::DefaultBottle, CosmeticContent::PremiumBottles(),
                   CosmeticContent::StageBottles(), stageCount);
    return items;
}

} // namespace Brimwell::Cosmetics
