#pragma once
// How an assist is paid.
#include <cstdint>
#include <string>

namespace Brimwell::Economy {

enum class AssistPayment : std::int32_t {
    Free = 0,       // the play's free or already bought undos; only the free undo request uses it
    RewardedAd = 1,
    Coins = 2,
};

// The member's name as spelled ("RewardedAd"); a value outside the enumeration gives its number.
std::string ToString(AssistPayment payment);

} // namespace Brimwell::Economy
