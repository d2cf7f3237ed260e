/*
 * Checks the wallet as a thin layer over the player record held by the store. The tests set coins
 * in the record, call Add or TrySpend, then look at four effects: the balance, the lifetime
 * counters, the store's dirty flag and the BalanceChanged events. Calls that are refused, or that
 * move zero coins, must leave no trace in the events or the dirty flag.
 */
#include "game/economy/Wallet.h"

#include "core/Errors.h"
#include "tests/game/support/StoreFixture.h"

#include <gtest/gtest.h>

#include <limits>
#include <tuple>
#include <vector>

namespace Brimwell::Economy {
namespace {

using Change = std::tuple<std::int64_t, std::int64_t, std::string>;
// Adding to 999,999,990 credits 9 coins before the limit, which puts the cap at 999,999,999.
constexpr std::int64_t Cap = Wallet::MaxBalance;
constexpr std::int64_t Int64Max = std::numeric_limits<std::int64_t>::max();

// Member order matters: the wallet is built from the fixture's store, so the fixture has to be
// constructed first and destroyed last.
struct WalletTest : testing::Test {
    Testing::StoreFixture fixture;
    Wallet wallet{*fixture.store};
    std::vector<Change> changes;

    void SetUp() override
    {
        wallet.BalanceChanged.Add([this](std::int64_t previous, std::int64_t next, const std::string& source) {
            changes.emplace_back(previous, next, source);
        });
    }
    // Writes straight to the record, past the wallet, so it raises no event and leaves the store
    // clean; later checks on both then reflect the wallet call alone.
    void SetBalance(std::int64_t coins) { fixture.Data().coins = coins; }
};

TEST_F(WalletTest, AddStopsAtTheCapAndCountsOnlyCoinsThatArrived)
{
    SetBalance(999'999'990);
    wallet.Add(50, "daily_reward");
    EXPECT_EQ(wallet.Balance(), Cap);
    EXPECT_EQ(fixture.Data().statistics.coinsEarned, 9);
    EXPECT_TRUE(fixture.store->IsDirty());

    // An Add at the cap still reports its source, with equal previous and next values, so
    // subscribers cannot assume that an event means the balance moved.
    wallet.Add(50, "daily_reward");
    EXPECT_EQ(wallet.Balance(), Cap);
    EXPECT_EQ(fixture.Data().statistics.coinsEarned, 9);
    EXPECT_EQ(changes, (std::vector<Change>{{999'999'990, Cap, "daily_reward"}, {Cap, Cap, "daily_reward"}}));
    EXPECT_EQ(fixture.saves->SaveCount(), 0);  // the wallet never saves by itself
}

TEST_F(WalletTest, AddNeverLowersOrOverflowsAStoredBalance)
{
    struct Case {
        std::int64_t balance, amount, expected, earned;
    };
    const Case cases[] = {
        {2'000'000'000, 10, 2'000'000'000, 0},         // loaded above the cap: kept, not cut back
        {Int64Max, Int64Max, Int64Max, 0},             // no overflow at the very top
        {5, Int64Max, Cap, Cap - 5},                   // a huge amount saturates at the cap
        {-10, 20, 10, 20},                             // a negative balance (not yet repaired) counts up
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.balance << " + " << c.amount);
        // All rows share one fixture, so the counter and the recorded events are reset before
        // each; otherwise earned coins would add up across rows.
        fixture.Data().statistics.coinsEarned = 0;
        changes.clear();
        SetBalance(c.balance);
        wallet.Add(c.amount, "stage_complete");
        EXPECT_EQ(wallet.Balance(), c.expected);
        EXPECT_EQ(fixture.Data().statistics.coinsEarned, c.earned);
        EXPECT_EQ(changes, (std::vector<Change>{{c.balance, c.expected, "stage_complete"}}));
    }
}

TEST_F(WalletTest, LifetimeCountersSaturate)
{
    // One below the maximum, a plain addition of 100 would overflow. The balance starts at 0, so
    // the spend is covered by the 100 coins just added.
    fixture.Data().statistics.coinsEarned = Int64Max - 1;
    fixture.Data().statistics.coinsSpent = Int64Max - 1;
    wallet.Add(100, "stage_complete");
    EXPECT_TRUE(wallet.TrySpend(100, "assist_undo"));
    EXPECT_EQ(fixture.Data().statistics.coinsEarned, Int64Max);
    EXPECT_EQ(fixture.Data().statistics.coinsSpent, Int64Max);
}

TEST_F(WalletTest, ZeroAmountsChangeNothing)
{
    wallet.Add(0, "stage_complete");
    EXPECT_TRUE(wallet.TrySpend(0, "assist_hint"));  // even with a balance of 0
    EXPECT_TRUE(changes.empty());
    EXPECT_FALSE(fixture.store->IsDirty());
}

TEST_F(WalletTest, NegativeAmountsAreCallerErrorsAndChangeNothing)
{
    SetBalance(500);
    // Caught by hand rather than with EXPECT_THROW, because the parameter name and message are
    // checked too; FAIL catches the case where nothing is thrown.
    try {
        wallet.Add(-1, "stage_complete");
        FAIL() << "Add(-1) did not throw";
    } catch (const ArgumentOutOfRangeError& error) {
        EXPECT_EQ(error.ParamName(), "amount");
        EXPECT_STREQ(error.what(), "Use TrySpend to remove coins.\nParameter name: amount");
    }
    try {
        wallet.TrySpend(-1, "assist_hint");
        FAIL() << "TrySpend(-1) did not throw";
    } catch (const ArgumentOutOfRangeError& error) {
        EXPECT_EQ(error.ParamName(), "amount");
    }
    EXPECT_EQ(wallet.Balance(), 500);
    EXPECT_TRUE(changes.empty());
    EXPECT_FALSE(fixture.store->IsDirty());
}

TEST_F(WalletTest, TrySpendTakesCoinsOnlyWhenCovered)
{
    // One coin short is the boundary: the spend returns false instead of throwing or taking a part
    // of the price.
    SetBalance(99);
    EXPECT_FALSE(wallet.TrySpend(100, "assist_hint"));
    EXPECT_TRUE(changes.empty());
    EXPECT_FALSE(fixture.store->IsDirty());

    SetBalance(100);
    EXPECT_TRUE(wallet.TrySpend(100, "assist_hint"));
    EXPECT_EQ(wallet.Balance(), 0);
    EXPECT_EQ(fixture.Data().statistics.coinsSpent, 100);
    EXPECT_EQ(changes, (std::vector<Change>{{100, 0, "assist_hint"}}));
    EXPECT_TRUE(fixture.store->IsDirty());
}

TEST_F(WalletTest, CanAffordRefusesNegativeAmounts)
{
    SetBalance(250);
    EXPECT_FALSE(wallet.CanAfford(-1));
    EXPECT_TRUE(wallet.CanAfford(0));
    EXPECT_TRUE(wallet.CanAfford(250));
    EXPECT_FALSE(wallet.CanAfford(251));
    SetBalance(0);
    EXPECT_TRUE(wallet.CanAfford(0));
}

TEST_F(WalletTest, SubscribersSeeTheNewBalanceAndTheStoresCurrentRecord)
{
    // Starts at -1, a value the wallet would not report here, so 30 proves that the handler ran
    // and that the record was updated before the event was raised.
    std::int64_t seen = -1;
    wallet.BalanceChanged.Add([&](std::int64_t, std::int64_t, const std::string&) { seen = wallet.Balance(); });
    wallet.Add(30, "achievement_first_sort");
    EXPECT_EQ(seen, 30);

    // The wallet keeps no copy: a record put into the store is the one it reads and writes.
    Save::PlayerData replaced;
    replaced.coins = 7;
    // Overwrites the whole record in place. A wallet that cached its balance would still answer 30
    // here.
    fixture.store->Data() = replaced;
    EXPECT_EQ(wallet.Balance(), 7);
    wallet.Add(3, "stage_complete");
    EXPECT_EQ(fixture.Data().coins, 10);
}

}  // namespace
}  // namespace Brimwell::Economy
