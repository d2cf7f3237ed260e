/*
 * Keeps the player's owned, selected and new design lists in line with the catalog. The
 * constructor repairs the loaded record first, and the later calls build on that. After the
 * repair, Grant is the one place here that adds to the owned list: purchases reach it once the
 * wallet has paid, stage rewards once their stage is reached. Grant, Select and MarkSeen write the
 * record first, mark the store dirty next and raise their event last, so a handler that asks back
 * reads the change.
 */
#include "game/cosmetics/CosmeticService.h"

#include "core/Errors.h"
#include "core/Text.h"
#include "game/analytics/AnalyticsEvents.h"
#include "game/analytics/AnalyticsExtensions.h"
#include "game/analytics/AnalyticsParameters.h"
#include "game/analytics/NullAnalyticsService.h"

#include <algorithm>

namespace Brimwell::Cosmetics {

using Analytics::AnalyticsEvents;
using Analytics::AnalyticsParameters;

namespace {

bool Contains(const std::vector<std::string>& list, std::string_view id)
{
    return std::find(list.begin(), list.end(), id) != list.end();
}

// EnsureDefaults walks this list, so a category missing from it gets no fallback selection.
// NewCountAll names the categories itself and has to be extended separately.
constexpr CosmeticCategory Categories[] = {CosmeticCategory::Background, CosmeticCategory::Bottle};

} // namespace

CosmeticService::CosmeticService(std::shared_ptr<const CosmeticCatalog> catalog,
                                 std::shared_ptr<Save::PlayerDataStore> store, std::shared_ptr<Economy::Wallet> wallet,
                                 std::shared_ptr<Analytics::IAnalyticsService> analytics)
    : catalog_(std::move(catalog)),
      store_(std::move(store)),
      wallet_(std::move(wallet)),
      analytics_(analytics ? std::move(analytics) : std::make_shared<Analytics::NullAnalyticsService>())
{
    // The checks come before EnsureDefaults because it dereferences the catalog and the store at
    // once.
    if (!catalog_) throw ArgumentNullError("catalog");
    if (!store_) throw ArgumentNullError("store");
    if (!wallet_) throw ArgumentNullError("wallet");
    EnsureDefaults();
}

void CosmeticService::EnsureDefaults()
{
    Save::PlayerData& data = Data();
    bool changed = false;

    for (const auto& item : catalog_->All()) {
        // The ownership test keeps a second start from adding the same default again.
        if (item.unlock == CosmeticUnlock::Default && !Contains(data.ownedCosmetics, item.id)) {
            data.ownedCosmetics.push_back(item.id);
            changed = true;
        }
    }

    // The number in a saved selection may match no category, so it is tested before the design is
    // looked up. A bottle id saved under Background fails the last test.
    const auto misfit = [this](const Save::CosmeticSelection& selection) {
        if (!CosmeticCatalog::IsDefined(selection.category)) return true;
        const CosmeticDefinition* item = catalog_->Get(selection.cosmeticId);
        return item == nullptr || item->category != selection.category;
    };
    changed |= std::erase_if(data.selectedCosmetics, misfit) > 0;
    changed |= std::erase_if(data.newCosmetics, [this](const std::string& id) { return catalog_->Get(id) == nullptr; }) > 0;

    // Misfits are gone by now, so what can still be wrong is a missing selection or one of an
    // unowned design. With bg_candy selected but not owned, the entry is erased and the default
    // background takes its place.
    for (const CosmeticCategory category : Categories) {
        const bool keeps = std::any_of(data.selectedCosmetics.begin(), data.selectedCosmetics.end(),
                                       [&](const Save::CosmeticSelection& selection) {
                                           return selection.category == category &&
                                                  Contains(data.ownedCosmetics, selection.cosmeticId);
                                       });
        const CosmeticDefinition* fallback = catalog_->DefaultFor(category);
        // Without a default there is nothing to put in place, so the saved selection stays as it
        // is.
        if (keeps || fallback == nullptr) continue;
        std::erase_if(data.selectedCosmetics,
                      [category](const Save::CosmeticSelection& selection) { return selection.category == category; });
        data.selectedCosmetics.push_back(Save::CosmeticSelection{category, fallback->id});
        changed = true;
    }

    if (changed) store_->MarkDirty();
}

bool CosmeticService::IsOwned(std::string_view id) const { return Contains(Data().ownedCosmetics, id); }

bool CosmeticService::Grant(std::string_view id, std::string_view source)
{
    const CosmeticDefinition* item = catalog_->Get(id);
    if (item == nullptr || IsOwned(id)) return false;
    Data().ownedCosmetics.push_back(item->id);
    store_->MarkDirty();
    Analytics::AnalyticsExtensions::Log(analytics_.get(), AnalyticsEvents::CosmeticUnlocked,
                                        {{AnalyticsParameters::CosmeticId, std::string_view(item->id)},
                                         {AnalyticsParameters::Source, source}});
    Unlocked.Raise(*item);
    return true;
}

CosmeticPurchaseResult CosmeticService::TryBuyWithCoins(std::string_view id)
{
    const CosmeticDefinition* item = catalog_->Get(id);
    if (item == nullptr) return CosmeticPurchaseResult::Unknown;
    // Ownership is tested before the unlock kind and the payment, so an owned default design
    // answers AlreadyOwned rather than NotForSale, and an owned coin design is not charged again.
    if (IsOwned(id)) return CosmeticPurchaseResult::AlreadyOwned;
    if (item->unlock != CosmeticUnlock::Coins) return CosmeticPurchaseResult::NotForSale;
    // A negative price in an edited configuration cannot be paid; the wallet would refuse it with an
    // error the shop has no use for.
    if (item->coinPrice < 0 || !wallet_->TrySpend(item->coinPrice, "cosmetic_" + item->id)) {
        return CosmeticPurchaseResult::InsufficientCoins;
    }
    // Unknown and owned ids have left above, the two cases Grant refuses, so its answer is not
    // needed.
    Grant(item->id, "coins");
    return CosmeticPurchaseResult::Purchased;
}

// Takes all stages up to the cleared one, not just that one, so a reward missed earlier is made up
// later. With 45 cleared, unowned rewards of stages 20 and 40 are granted and 60 has to wait.
std::vector<CosmeticDefinition> CosmeticService::UnlockStageRewards(std::int32_t clearedStage)
{
    std::vector<CosmeticDefinition> granted;
    for (const auto& item : catalog_->All()) {
        if (item.unlock != CosmeticUnlock::Stage || item.unlockStage > clearedStage || IsOwned(item.id)) continue;
        if (!Grant(item.id, "stage_" + Text::FromInt(item.unlockStage))) continue;
        auto& marks = Data().newCosmetics;
        if (!Contains(marks, item.id)) marks.push_back(item.id);
        granted.push_back(item);
    }
    // The stable sort keeps the catalog order among designs of equal stage and category.
    std::stable_sort(granted.begin(), granted.end(), [](const CosmeticDefinition& a, const CosmeticDefinition& b) {
        if (a.unlockStage != b.unlockStage) return a.unlockStage < b.unlockStage;
        return a.category < b.category;
    });
    return granted;
}

bool CosmeticService::IsNew(std::string_view id) const { return Contains(Data().newCosmetics, id); }

std::int32_t CosmeticService::NewCount(CosmeticCategory category) const
{
    const auto& marks = Data().newCosmetics;
    // An id the catalog lacks has no category and is not counted.
    return static_cast<std::int32_t>(std::count_if(marks.begin(), marks.end(), [&](const std::string& id) {
        const CosmeticDefinition* item = catalog_->Get(id);
        return item != nullptr && item->category == category;
    }));
}

std::int32_t CosmeticService::NewCountAll() const
{
    return NewCount(CosmeticCategory::Background) + NewCount(CosmeticCategory::Bottle);
}

void CosmeticService::MarkSeen(CosmeticCategory category)
{
    const auto removed = std::erase_if(Data().newCosmetics, [&](const std::string& id) {
        const CosmeticDefinition* item = catalog_->Get(id);
        return item != nullptr && item->category == category;
    });
    if (removed == 0) return;
    store_->MarkDirty();
    NewItemsChanged.Raise();
}

bool CosmeticService::Select(std::string_view id)
{
    const CosmeticDefinition* item = catalog_->Get(id);
    if (item == nullptr || !IsOwned(id)) return false;
    auto& selections = Data().selectedCosmetics;
    const auto it = std::find_if(selections.begin(), selections.end(),
                                 [&](const Save::CosmeticSelection& s) { return s.category == item->category; });
    if (it != selections.end()) {
        if (it->cosmeticId == item->id) return true;
        it->cosmeticId = item->id;
    } else {
        selections.push_back(Save::CosmeticSelection{item->category, item->id});
    }
    store_->MarkDirty();
    SelectionChanged.Raise(item->category, item->id);
    return true;
}

std::optional<std::string> CosmeticService::GetSelected(CosmeticCategory category) const
{
    const auto& selections = Data().selectedCosmetics;
    const auto it = std::find_if(selections.begin(), selections.end(),
                                 [&](const Save::CosmeticSelection& s) { return s.category == category; });
    // Ownership and category are checked again because the record is read afresh and may have
    // changed since the constructor's repair.
    if (it != selections.end() && IsOwned(it->cosmeticId)) {
        const CosmeticDefinition* item = catalog_->Get(it->cosmeticId);
        if (item != nullptr && item->category == category) return item->id;
    }
    // The default is answered even if the record does not list it as owned.
    const CosmeticDefinition* fallback = catalog_->DefaultFor(category);
    if (fallback == nullptr) return std::nullopt;
    return fallback->id;
}

} // namespace Brimwell::Cosmetics
