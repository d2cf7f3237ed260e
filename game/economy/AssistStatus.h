#pragma once
// What an assist request came to, as the screens report it.
#include <cstdint>

namespace Brimwell::Economy {

enum class AssistStatus : std::int32_t {
    Granted = 0,           // paid and carried out (for a bought undo: the payment went through)
    FreeAvailable = 1,     // reserved; never produced
    PaymentRequired = 2,   // no free allowance left, or no payment chosen
    InsufficientCoins = 3, // the balance does not cover the price
    AdUnavailable = 4,     // advertisements are off for this assist, or none is available
    AdNotCompleted = 5,    // the advertisement ended without earning the reward
    LimitReached = 6,      // no more extra bottles in this stage
    NotNeeded = 7,         // nothing to undo, no move limit, or the hint is no move
    Inactive = 8,          // the stage is solved or paused
};

} // namespace Brimwell::Economy
