/*
 * Builds the services in dependency order over one in-memory player record. Whatever a test writes
 * through Data() is therefore seen by the wallet and the design service at once, and their changes
 * are seen by the test.
 */
#pragma once
// A player record in a store that never touches a disk, with the wallet and the design service over it:
// the collaborators every test of the design, achievement and assist services starts from.
#include "game/analytics/RecordingAnalyticsService.h"
#include "game/clock/ManualClock.h"
#include "game/cosmetics/CosmeticCatalog.h"
#include "game/cosmetics/CosmeticService.h"
#include "game/economy/Wallet.h"
#include "game/save/ISaveService.h"
#include "game/save/PlayerDataStore.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace Brimwell::TestSupport {

// Accepts each save and keeps nothing, so saving clears the dirty flag without leaving a trace
// between tests.
class DiscardingSaveService final : public Save::ISaveService {
public:
    std::optional<Save::PlayerData> Load(Save::SaveLoadStatus& status) override
    {
        status = Save::SaveLoadStatus::NewPlayer;
        return std::nullopt;
    }
    bool Save(const Save::PlayerData&) override { return true; }
    void Delete() override {}
};

inline std::shared_ptr<Save::PlayerDataStore> MakeStore(Save::PlayerData data = {})
{
    // The clock is fixed, so no result depends on when the tests run. The status is Loaded even
    // for an empty record.
    return std::make_shared<Save::PlayerDataStore>(
        std::make_shared<DiscardingSaveService>(),
        std::make_shared<Core::ManualClock>(Core::DateTime(2024, 5, 1, 12, 0, 0)), std::move(data),
        Save::SaveLoadStatus::Loaded);
}

struct PlayerFixture {
    explicit PlayerFixture(Save::PlayerData data = {},
                           std::vector<Cosmetics::CosmeticDefinition> items = Cosmetics::CosmeticCatalog::CreateDefaultItems(1000))
        : store(MakeStore(std::move(data))),
          wallet(std::make_shared<Economy::Wallet>(*store)),
          analytics(std::make_shared<Analytics::RecordingAnalyticsService>()),
          catalog(std::make_shared<Cosmetics::CosmeticCatalog>(std::move(items))),
          cosmetics(std::make_shared<Cosmetics::CosmeticService>(catalog, store, wallet, analytics))
    {
    }

    // Hands out the live record. Edits made here bypass the services, so they raise no signal.
    Save::PlayerData& Data() { return store->Data(); }

    // Members are built in declaration order. The store must stay first, because the wallet's
    // initialiser dereferences it, and cosmetics last, because it takes the other four.
    std::shared_ptr<Save::PlayerDataStore> store;
    std::shared_ptr<Economy::Wallet> wallet;
    std::shared_ptr<Analytics::RecordingAnalyticsService> analytics;
    std::shared_ptr<Cosmetics::CosmeticCatalog> catalog;
    std::shared_ptr<Cosmetics::CosmeticService> cosmetics;
};

} // namespace Brimwell::TestSupport
