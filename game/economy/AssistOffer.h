#pragma once
// One assist as the screens show it right now: what it costs and whether it can be had.
#include "game/economy/AssistType.h"

#include <cstdint>

namespace Brimwell::Economy {

struct AssistOffer {
    AssistType Type = AssistType::Undo;
    // Free and already bought undos of the play (undo only; 0 for the others).
    std::int32_t FreeRemaining = 0;
    // A rewarded advertisement can pay for it now.
    bool AdAvailable = false;
    std::int32_t CoinCost = 0;
    // The price is 0 or more and the balance covers it.
    bool CanAffordCoins = false;
    // The assist cannot be used in this stage now: no bottle can be added, or extra moves would mean
    // nothing (no move limit and no bomb).
    bool LimitReached = false;

    bool IsFree() const noexcept { return FreeRemaining > 0; }
};

} // namespace Brimwell::Economy
