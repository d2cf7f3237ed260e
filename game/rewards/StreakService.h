#pragma once
// The play streak: consecutive local calendar days on which the game was opened. The game flow
// records activity at start-up and whenever the application comes back; state lives in
// PlayerData.streak. Main thread only; the store must outlive the service.
#include "game/clock/IClock.h"
#include "game/save/PlayerDataStore.h"

#include <cstdint>
#include <memory>

namespace Brimwell::DailyRewards {

class StreakService {
public:
    // Throws ArgumentNullError("clock").
    StreakService(Save::PlayerDataStore& store, std::shared_ptr<const Core::IClock> clock);

    // The stored streak, or 0 once a whole day was skipped (before the next activity resets it).
    std::int32_t CurrentStreak() const;
    std::int32_t BestStreak() const;

    // Counts today when it was not counted yet: the streak grows after yesterday, restarts at 1 after
    // a gap. Answers whether today was counted now; marks the store dirty then (the caller saves). A
    // clock set back before the last active day counts nothing.
    bool RecordActivity();

private:
    Save::PlayerDataStore& store_;
    std::shared_ptr<const Core::IClock> clock_;
};

}  // namespace Brimwell::DailyRewards
