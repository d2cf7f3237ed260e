#pragma once
// The player's designs: which are owned, which background and bottle skin are selected, and which
// newly won designs the player has not looked at yet. All of it lives in the player record (owned,
// selected and new design lists) and is read afresh from the store on every call; the service keeps
// nothing but its collaborators. It grants stage and achievement rewards, sells the coin designs and
// reports every change through its events, raised after the record has changed.
//
// The service container builds the one instance after the wallet and keeps it for the life of the
// process. Main thread only.
#include "core/Event.h"
#include "game/analytics/IAnalyticsService.h"
#include "game/cosmetics/CosmeticCatalog.h"
#include "game/cosmetics/CosmeticPurchaseResult.h"
#include "game/economy/Wallet.h"
#include "game/save/PlayerDataStore.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Brimwell::Cosmetics {

class CosmeticService {
public:
    // Throws ArgumentNullError("catalog"), ("store") or ("wallet"), in that order; null analytics
    // drops events. Then repairs the saved state: every default design owned, selections and new
    // marks that do not fit the catalog removed, each category left with a selection of an owned
    // design (its default when none was). Marks the store dirty when it changed anything.
    CosmeticService(std::shared_ptr<const CosmeticCatalog> catalog, std::shared_ptr<Save::PlayerDataStore> store,
                    std::shared_ptr<Economy::Wallet> wallet, std::shared_ptr<Analytics::IAnalyticsService> analytics);

    const CosmeticCatalog& Catalog() const noexcept { return *catalog_; }

    bool IsOwned(std::string_view id) const;

    // Makes a catalog design owned, logs "cosmetic_unlocked" with `source` ("coins", "stage_<n>",
    // "achievement_<id>") and raises Unlocked. False, with nothing done, for an unknown or owned id.
    // Adds no new mark and changes no selection.
    bool Grant(std::string_view id, std::string_view source);

    // Buys a coin design: pays its price with the sink "cosmetic_<id>" and grants it with the source
    // "coins". The design is neither selected nor marked new.
    CosmeticPurchaseResult TryBuyWithCoins(std::string_view id);

    // Grants every stage reward whose unlock stage is at most `clearedStage`, marks each new, and
    // answers the newly granted designs by unlock stage, backgrounds before bottle skins.
    std::vector<CosmeticDefinition> UnlockStageRewards(std::int32_t clearedStage);

    bool IsNew(std::string_view id) const;
    // New marks of catalog designs of the category.
    std::int32_t NewCount(CosmeticCategory category) const;
    std::int32_t NewCountAll() const;
    // Clears the new marks of one category; raises NewItemsChanged when there were any.
    void MarkSeen(CosmeticCategory category);

    // Selects an owned design for its category; false for an unknown or unowned id. Selecting the
    // selected design again changes nothing and raises nothing.
    bool Select(std::string_view id);
    // The selected design of the category when it is still owned and of that category, else the
    // category's default design (none without one). Repairs nothing.
    std::optional<std::string> GetSelected(CosmeticCategory category) const;

    Event<CosmeticCategory, const std::string&> SelectionChanged; // category, design id
    Event<const CosmeticDefinition&> Unlocked;
    Event<> NewItemsChanged;

private:
    void EnsureDefaults();
    Save::PlayerData& Data() const { return store_->Data(); }

    std::shared_ptr<const CosmeticCatalog> catalog_;
    std::shared_ptr<Save::PlayerDataStore> store_;
    std::shared_ptr<Economy::Wallet> wallet_;
    std::shared_ptr<Analytics::IAnalyticsService> analytics_;
};

} // namespace Brimwell::Cosmetics
