/*
 * Exercises the design service end to end: seeding and repairing the saved record, stage rewards,
 * coin purchases, selecting and the new marks. Each test builds its own PlayerFixture, drives the
 * service and reads the result back through Data(), which works because service, wallet and test
 * share one store. Signals are caught by listeners added before the step under test, and analytics
 * by the recording service. Whether a step wrote anything is read from the store's dirty flag, so
 * a test that relies on a clean flag starts from a sound record or calls SaveNow first.
 */
#include "game/cosmetics/CosmeticService.h"

#include "core/Errors.h"
#include "tests/game/cosmetics/PlayerFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace Brimwell::Cosmetics {
namespace {

using Save::CosmeticSelection;
using TestSupport::PlayerFixture;
using ::testing::ElementsAre;
using C = CosmeticCategory;

// Keeps the input order, so ElementsAre on the result checks the order of the designs as well as
// which ones they are. An empty list gives an empty result.
std::vector<std::string> Ids(const std::vector<CosmeticDefinition>& items)
{
    std::vector<std::string> ids;
    for (const auto& item : items) ids.push_back(item.id);
    return ids;
}

// (cosmetic_id, source) of every "cosmetic_unlocked" event, in order.
std::vector<std::pair<std::string, std::string>> Unlocks(const Analytics::RecordingAnalyticsService& analytics)
{
    std::vector<std::pair<std::string, std::string>> unlocks;
    for (const auto& [name, parameters] : analytics.Events()) {
        if (name != "cosmetic_unlocked") continue;
        // EXPECT rather than ASSERT, because the fatal macros need a function that returns void.
        // The key order counts too: an event listing source before cosmetic_id fails here.
        EXPECT_THAT(parameters.Keys(), ElementsAre("cosmetic_id", "source"));
        unlocks.emplace_back(parameters.Find("cosmetic_id")->AsText(), parameters.Find("source")->AsText());
    }
    return unlocks;
}

TEST(CosmeticService, NewPlayerOwnsAndWearsTheDefaults)
{
    // Without arguments the fixture hands over a default PlayerData, so the defaults seen below
    // are filled in while the services are built, before the test calls anything.
    PlayerFixture f;
    EXPECT_THAT(f.Data().ownedCosmetics, ElementsAre("bg_classic", "bottle_glass"));
    EXPECT_THAT(f.Data().selectedCosmetics,
                ElementsAre(CosmeticSelection{C::Background, "bg_classic"}, CosmeticSelection{C::Bottle, "bottle_glass"}));
    // Filling in the defaults changes the record, so the store has to be dirty or the next save
    // would leave them out.
    EXPECT_TRUE(f.store->IsDirty());
    // Defaults are given silently. A cosmetic_unlocked event here would count a new player as
    // having earned two designs.
    EXPECT_EQ(f.analytics->Events().size(), 0u);
    EXPECT_EQ(f.cosmetics->GetSelected(C::Bottle), "bottle_glass");
}

TEST(CosmeticService, RepairsSavedStateThatDoesNotFitTheCatalog)
{
    // The four selections below each fail for a different reason, and none may survive. Both
    // categories end on their default, and the repaired list is written background first, then
    // bottle.
    Save::PlayerData data;
    data.ownedCosmetics = {"bg_classic", "bottle_glass", "bg_space", "bg_gone"};
    data.selectedCosmetics = {
        {C::Bottle, "bg_opal"},                           // a background under the bottle category
        {static_cast<C>(7), "bg_space"},                  // no such category
        {C::Background, "bg_toy"},                        // in the catalog, but not owned
        {C::Background, "bg_gone"},                       // owned, but unknown to the catalog
    };
    // One mark for a design the catalog knows and one for an id it does not. The first must
    // survive and the second be dropped, although both ids are owned.
    data.newCosmetics = {"bg_space", "bg_gone"};
    // The record is moved into the store, so from here on it can be read only through f.Data().
    PlayerFixture f(std::move(data));

    // Unknown ids stay owned: a later catalog may know them again, and nothing reads them meanwhile.
    EXPECT_THAT(f.Data().ownedCosmetics, ElementsAre("bg_classic", "bottle_glass", "bg_space", "bg_gone"));
    EXPECT_THAT(f.Data().selectedCosmetics,
                ElementsAre(CosmeticSelection{C::Background, "bg_classic"}, CosmeticSelection{C::Bottle, "bottle_glass"}));
    EXPECT_THAT(f.Data().newCosmetics, ElementsAre("bg_space"));
    EXPECT_TRUE(f.store->IsDirty());
}

TEST(CosmeticService, SoundSavedStateIsLeftAloneAndClean)
{
    // The counterpart of the repair test: construction may write only when something is wrong. The
    // selections are bottle first here, so it also shows that a sound list is not reordered.
    Save::PlayerData data;
    data.ownedCosmetics = {"bg_classic", "bottle_glass", "bg_space"};
    // Any owned selection keeps its category's selections, even behind one that is not owned.
    data.selectedCosmetics = {{C::Bottle, "bottle_glass"}, {C::Background, "bg_toy"}, {C::Background, "bg_space"}};
    // Copied before the move below, since data holds no dependable value after it.
    const Save::PlayerData before = data;
    PlayerFixture f(std::move(data));
    EXPECT_EQ(f.Data(), before);
    EXPECT_FALSE(f.store->IsDirty());
}

TEST(CosmeticService, ConstructorNamesTheMissingCollaborator)
{
    PlayerFixture f;
    // Turns the outcome of a construction into a string: the parameter named by the exception, or
    // "none" when the constructor finished.
    const auto nameOf = [](auto make) {
        try {
            make();
        } catch (const ArgumentNullError& error) {
            return error.ParamName();
        }
        return std::string("none");
    };
    // Each line supplies one more collaborator than the line before, which pins the order of the
    // checks: with everything null it is the catalog that is named.
    EXPECT_EQ(nameOf([&] { CosmeticService(nullptr, nullptr, nullptr, nullptr); }), "catalog");
    EXPECT_EQ(nameOf([&] { CosmeticService(f.catalog, nullptr, nullptr, nullptr); }), "store");
    EXPECT_EQ(nameOf([&] { CosmeticService(f.catalog, f.store, nullptr, nullptr); }), "wallet");
    // Analytics is optional, so three collaborators are enough to build the service.
    EXPECT_EQ(nameOf([&] { CosmeticService(f.catalog, f.store, f.wallet, nullptr); }), "none");
}

TEST(CosmeticService, StageRewardsUpToStage45)
{
    // Stage 45 has passed the reward stages 20 and 40 but not 60, so two backgrounds and two
    // bottles are due.
    PlayerFixture f;
    std::vector<std::string> unlockedEvents;
    f.cosmetics->Unlocked.Add([&](const CosmeticDefinition& item) {
        // The mark is added after the event: a listener sees the design owned but not yet new.
        EXPECT_TRUE(f.cosmetics->IsOwned(item.id));
        EXPECT_FALSE(f.cosmetics->IsNew(item.id));
        unlockedEvents.push_back(item.id);
    });

    // One below the first reward stage, so nothing is granted and the listener stays quiet.
    EXPECT_TRUE(f.cosmetics->UnlockStageRewards(19).empty());
    const auto granted = f.cosmetics->UnlockStageRewards(45);

    // The returned list goes stage by stage, background before bottle. The events and signals
    // checked next come in another order, both backgrounds before both bottles, so the two
    // expectations cannot share one list.
    EXPECT_THAT(Ids(granted), ElementsAre("bg_candy", "bottle_sky", "bg_space", "bottle_rose"));
    // The source names the stage the reward belongs to, not the stage reached: stage_20 and
    // stage_40, never stage_45.
    EXPECT_THAT(Unlocks(*f.analytics),
                ElementsAre(std::pair<std::string, std::string>{"bg_candy", "stage_20"},
                            std::pair<std::string, std::string>{"bg_space", "stage_40"},
                            std::pair<std::string, std::string>{"bottle_sky", "stage_20"},
                            std::pair<std::string, std::string>{"bottle_rose", "stage_40"}));
    EXPECT_THAT(unlockedEvents, ElementsAre("bg_candy", "bg_space", "bottle_sky", "bottle_rose"));
    for (const auto& id : Ids(granted)) EXPECT_TRUE(f.cosmetics->IsNew(id)) << id;
    EXPECT_EQ(f.cosmetics->NewCount(C::Background), 2);
    EXPECT_EQ(f.cosmetics->NewCount(C::Bottle), 2);
    EXPECT_EQ(f.cosmetics->NewCountAll(), 4);
    // Nothing is selected by winning it.
    EXPECT_EQ(f.cosmetics->GetSelected(C::Background), "bg_classic");

    // Clearing the recorder lets the repeated call prove that it sends no event for designs
    // already owned.
    f.analytics->Clear();
    EXPECT_TRUE(f.cosmetics->UnlockStageRewards(45).empty());
    EXPECT_EQ(f.analytics->Events().size(), 0u);
    // Jumping to 60 grants just that stage's pair, because the rewards of 20 and 40 are already
    // owned.
    EXPECT_THAT(Ids(f.cosmetics->UnlockStageRewards(60)), ElementsAre("bg_toy", "bottle_mint"));
}

TEST(CosmeticService, BuyingWithCoins)
{
    PlayerFixture f;
    std::vector<std::tuple<std::int64_t, std::int64_t, std::string>> balance;
    f.wallet->BalanceChanged.Add([&](std::int64_t from, std::int64_t to, const std::string& sink) {
        balance.emplace_back(from, to, sink);
    });

    // One coin below the price of 1500. A refusal must leave coins, ownership and the balance
    // signal untouched.
    f.Data().coins = 1499;
    EXPECT_EQ(f.cosmetics->TryBuyWithCoins("bg_balloon_sky"), CosmeticPurchaseResult::InsufficientCoins);
    EXPECT_EQ(f.Data().coins, 1499);
    EXPECT_FALSE(f.cosmetics->IsOwned("bg_balloon_sky"));
    EXPECT_TRUE(balance.empty());

    // Exactly the price is enough, and the balance ends on 0.
    f.Data().coins = 1500;
    EXPECT_EQ(f.cosmetics->TryBuyWithCoins("bg_balloon_sky"), CosmeticPurchaseResult::Purchased);
    EXPECT_EQ(f.Data().coins, 0);
    EXPECT_EQ(f.Data().statistics.coinsSpent, 1500);
    // One signal for the whole payment, with the balance before and after it and a sink made of
    // "cosmetic_" and the design id.
    EXPECT_THAT(balance, ElementsAre(std::tuple<std::int64_t, std::int64_t, std::string>{1500, 0, "cosmetic_bg_balloon_sky"}));
    EXPECT_TRUE(f.cosmetics->IsOwned("bg_balloon_sky"));
    // Unlike a stage reward, a bought design gets no new mark. It is not put on either, as the
    // next check shows.
    EXPECT_FALSE(f.cosmetics->IsNew("bg_balloon_sky"));
    EXPECT_EQ(f.cosmetics->GetSelected(C::Background), "bg_classic");
    EXPECT_THAT(Unlocks(*f.analytics), ElementsAre(std::pair<std::string, std::string>{"bg_balloon_sky", "coins"}));

    // Enough coins for a second purchase, so the refusal can only come from ownership. Nothing is
    // charged twice.
    f.Data().coins = 5000;
    EXPECT_EQ(f.cosmetics->TryBuyWithCoins("bg_balloon_sky"), CosmeticPurchaseResult::AlreadyOwned);
    EXPECT_EQ(f.Data().coins, 5000);
}

TEST(CosmeticService, OnlyCoinDesignsAreForSale)
{
    PlayerFixture f;
    // More than any of these designs could need, so that a refusal is never about the balance.
    f.Data().coins = 100000;
    for (const char* id : {"bg_neon", "bg_cyber", "bg_candy"}) {
        EXPECT_EQ(f.cosmetics->TryBuyWithCoins(id), CosmeticPurchaseResult::NotForSale) << id;
    }
    // An owned design answers AlreadyOwned even though it is not offered for coins.
    EXPECT_EQ(f.cosmetics->TryBuyWithCoins("bg_classic"), CosmeticPurchaseResult::AlreadyOwned);
    EXPECT_EQ(f.cosmetics->TryBuyWithCoins("bg_nowhere"), CosmeticPurchaseResult::Unknown);
    // An empty id takes the same path as an id the catalog does not hold.
    EXPECT_EQ(f.cosmetics->TryBuyWithCoins(""), CosmeticPurchaseResult::Unknown);
    EXPECT_EQ(f.Data().coins, 100000);
}

TEST(CosmeticService, NegativePriceCannotBePaid)
{
    auto items = CosmeticCatalog::CreateDefaultItems(0);
    // A bare comparison would let this through, since 100 >= -5, and subtracting -5 would raise
    // the balance to 105. The service has to refuse the price itself.
    items.push_back({"bottle_misprint", "Misprint", C::Bottle, CosmeticUnlock::Coins, -5});
    items.push_back({"bottle_gift", "Gift", C::Bottle, CosmeticUnlock::Coins, 0});
    PlayerFixture f({}, std::move(items));
    f.Data().coins = 100;

    EXPECT_EQ(f.cosmetics->TryBuyWithCoins("bottle_misprint"), CosmeticPurchaseResult::InsufficientCoins);
    EXPECT_FALSE(f.cosmetics->IsOwned("bottle_misprint"));
    EXPECT_EQ(f.Data().coins, 100);
    // A price of 0 is a free coin design, not a misprint.
    EXPECT_EQ(f.cosmetics->TryBuyWithCoins("bottle_gift"), CosmeticPurchaseResult::Purchased);
    EXPECT_EQ(f.Data().coins, 100);
}

TEST(CosmeticService, GrantIgnoresUnknownAndOwnedDesigns)
{
    PlayerFixture f;
    // Both refusals return false without an event: the first id is not in the catalog, the second
    // is owned from the start.
    EXPECT_FALSE(f.cosmetics->Grant("bg_nowhere", "test"));
    EXPECT_FALSE(f.cosmetics->Grant("bg_classic", "test"));
    EXPECT_EQ(f.analytics->Events().size(), 0u);
    // The source is passed on to the event as given. Grant by itself sets no new mark, which is
    // what separates it from UnlockStageRewards.
    EXPECT_TRUE(f.cosmetics->Grant("bg_neon", "achievement_x"));
    EXPECT_THAT(Unlocks(*f.analytics), ElementsAre(std::pair<std::string, std::string>{"bg_neon", "achievement_x"}));
    EXPECT_FALSE(f.cosmetics->IsNew("bg_neon"));
}

TEST(CosmeticService, Selecting)
{
    PlayerFixture f;
    std::vector<std::pair<C, std::string>> changes;
    f.cosmetics->SelectionChanged.Add([&](C category, const std::string& id) { changes.emplace_back(category, id); });
    // Building the fixture left the store dirty. Saving here clears that, so the flag below speaks
    // for Select alone.
    f.store->SaveNow();

    // Selecting what is already worn succeeds but is no change: no signal and no write.
    EXPECT_TRUE(f.cosmetics->Select("bottle_glass"));
    EXPECT_TRUE(changes.empty());
    EXPECT_FALSE(f.store->IsDirty());

    // A known design that is not owned and an unknown id are refused alike, and neither reaches
    // the listener.
    EXPECT_FALSE(f.cosmetics->Select("bottle_gold"));
    EXPECT_FALSE(f.cosmetics->Select("bottle_nowhere"));
    EXPECT_TRUE(changes.empty());

    f.cosmetics->Grant("bottle_gold", "test");
    EXPECT_TRUE(f.cosmetics->Select("bottle_gold"));
    EXPECT_THAT(changes, ElementsAre(std::pair<C, std::string>{C::Bottle, "bottle_gold"}));
    EXPECT_TRUE(f.store->IsDirty());
    EXPECT_EQ(f.cosmetics->GetSelected(C::Bottle), "bottle_gold");
    EXPECT_EQ(f.cosmetics->GetSelected(C::Background), "bg_classic");

    // A selection whose design left the owned list reads as the default, without repair.
    std::erase(f.Data().ownedCosmetics, "bottle_gold");
    EXPECT_EQ(f.cosmetics->GetSelected(C::Bottle), "bottle_glass");
    // Index 1 is the bottle entry, since the defaults are stored background first. The stored id
    // stays while the reading falls back.
    EXPECT_EQ(f.Data().selectedCosmetics[1].cosmeticId, "bottle_gold");
}

TEST(CosmeticService, SelectingAddsAMissingCategory)
{
    auto items = CosmeticCatalog::CreateDefaultItems(0);
    // Without its default design the bottle category has nothing to fall back on, so GetSelected
    // answers nullopt and the later Select has to add an entry instead of replacing one.
    std::erase_if(items, [](const CosmeticDefinition& item) { return item.id == "bottle_glass"; });
    PlayerFixture f({}, std::move(items));
    EXPECT_EQ(f.cosmetics->GetSelected(C::Bottle), std::nullopt);
    f.cosmetics->Grant("bottle_gold", "test");
    EXPECT_TRUE(f.cosmetics->Select("bottle_gold"));
    EXPECT_EQ(f.cosmetics->GetSelected(C::Bottle), "bottle_gold");
}

TEST(CosmeticService, MarkingSeenClearsOneCategory)
{
    PlayerFixture f;
    // Marks two backgrounds and two bottles as new. The bottle marks are then removed straight
    // from the record, leaving one category with marks and one without.
    f.cosmetics->UnlockStageRewards(40);
    f.Data().newCosmetics.erase(std::remove_if(f.Data().newCosmetics.begin(), f.Data().newCosmetics.end(),
                                               [](const std::string& id) { return id.starts_with("bottle_"); }),
                                f.Data().newCosmetics.end());
    int changed = 0;
    // Added after the setup, so the counter sees only what MarkSeen causes.
    f.cosmetics->NewItemsChanged.Add([&] { ++changed; });
    f.store->SaveNow();

    // Nothing is new in this category, so the call must neither signal nor write.
    f.cosmetics->MarkSeen(C::Bottle);
    EXPECT_EQ(changed, 0);
    EXPECT_FALSE(f.store->IsDirty());

    f.cosmetics->MarkSeen(C::Background);
    // Two marks are cleared in one call but the signal fires once: it reports the change, not each
    // design.
    EXPECT_EQ(changed, 1);
    EXPECT_TRUE(f.store->IsDirty());
    EXPECT_EQ(f.cosmetics->NewCountAll(), 0);
    EXPECT_FALSE(f.cosmetics->IsNew("bg_candy"));
}

} // namespace
} // namespace Brimwell::Cosmetics
