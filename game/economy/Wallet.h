#pragma once
// The coin balance. The only code that changes PlayerData.coins during play: every gain goes through
// Add, every payment through TrySpend, each with a text naming where the coins came from or went to
// ("stage_complete", "stage_bonus_ad", "daily_reward", "refund_extra_bottle", "achievement_<id>",
// "assist_<type>", "cosmetic_<id>"), which reaches BalanceChanged unchanged. The wallet keeps no copy of
// the balance: it reads and writes whatever record the store holds now. The service container owns
// the one wallet; the store must outlive it. Main thread only.
#include "core/Event.h"
#include "game/save/PlayerDataStore.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Brimwell::Economy {

class Wallet {
public:
    // Nine nines, not 10^9.
    static constexpr std::int64_t MaxBalance = 999'999'999;

    explicit Wallet(Save::PlayerDataStore& store);

    std::int64_t Balance() const { return store_.Data().coins; }
    // True when `amount` is not negative and the balance covers it.
    bool CanAfford(std::int64_t amount) const;

    // Adds coins up to MaxBalance, counts the coins that really arrived as earned, marks the store
    // dirty and raises BalanceChanged (even when the cap kept the balance as it was). A balance already
    // above the cap (from an edited save) is kept, never lowered. 0 does nothing at all. Throws
    // ArgumentOutOfRangeError("amount") for a negative amount, changing nothing.
    void Add(std::int64_t amount, std::string_view source);

    // Removes `amount` coins when the balance covers it, counts them as spent, marks the store dirty,
    // raises BalanceChanged and answers true; answers false and changes nothing otherwise. 0 answers
    // true and does nothing. Throws ArgumentOutOfRangeError("amount") for a negative amount: callers
    // with configured prices check CanAfford first, which refuses negative amounts.
    bool TrySpend(std::int64_t amount, std::string_view sink);

    // (previous balance, new balance, source or sink), raised after the balance, the counters and the
    // dirty flag were updated.
    Event<std::int64_t, std::int64_t, const std::string&> BalanceChanged;

private:
    Save::PlayerDataStore& store_;
};

}  // namespace Brimwell::Economy
