/*
 * Changes the coins in the store's current record together with the earned and spent counters. Add
 * and TrySpend share one order: refuse a negative amount, leave early on zero, write balance and
 * counter, mark the store dirty and raise the event last, so a listener reading the balance sees
 * the new one.
 */
#include "game/economy/Wallet.h"

#include "core/Errors.h"
#include "core/Saturating.h"

#include <algorithm>

namespace Brimwell::Economy {

Wallet::Wallet(Save::PlayerDataStore& store) : store_(store) {}

bool Wallet::CanAfford(std::int64_t amount) const
{
    // Without the sign test, a price of -5 would pass at balance 0.
    return amount >= 0 && Balance() >= amount;
}

void Wallet::Add(std::int64_t amount, std::string_view source)
{
    if (amount < 0) {
        throw ArgumentOutOfRangeError("amount", "Use TrySpend to remove coins.");
    }
    if (amount == 0) {
        return;
    }
    auto& data = store_.Data();
    const std::int64_t previous = data.coins;
    // Saturating, and never below the previous balance: a stored balance above the cap stays as it is.
    const std::int64_t next = previous >= MaxBalance ? previous : std::min(MaxBalance, SaturatingAdd(previous, amount));
    data.coins = next;
    // Counts what arrived, not what was asked: adding 50 to 999,999,990 counts 9.
    data.statistics.coinsEarned =
        SaturatingAdd(data.statistics.coinsEarned, std::max<std::int64_t>(0, SaturatingSubtract(next, previous)));
    store_.MarkDirty();
    BalanceChanged.Raise(previous, next, std::string(source));
}

bool Wallet::TrySpend(std::int64_t amount, std::string_view sink)
{
    if (amount < 0) {
        throw ArgumentOutOfRangeError("amount");
    }
    if (amount == 0) {
        return true;
    }
    auto& data = store_.Data();
    const std::int64_t previous = data.coins;
    if (previous < amount) {
        return false;
    }
    // The amount is positive and covered here, so the result cannot fall below zero.
    const std::int64_t next = previous - amount;
    data.coins = next;
    data.statistics.coinsSpent = SaturatingAdd(data.statistics.coinsSpent, amount);
    store_.MarkDirty();
    BalanceChanged.Raise(previous, next, std::string(sink));
    return true;
}

}  // namespace Brimwell::Economy
