/*
 * Turns assist and payment values into text by using the enum number as an index into a name
 * array, so each array must keep its enum's order.
 */
#include "game/economy/AssistPayment.h"
#include "game/economy/AssistType.h"

#include "core/Text.h"

#include <array>
#include <string_view>

namespace Brimwell::Economy {

namespace {

template <std::size_t N>
std::string NameOf(const std::array<std::string_view, N>& names, std::int32_t value)
{
    if (value >= 0 && static_cast<std::size_t>(value) < N) return std::string(names[static_cast<std::size_t>(value)]);
    return Text::FromInt(value);
}

} // namespace

std::string ToString(AssistType type)
{
    // AssistanceService lower-cases these names for its wallet sinks, so respelling one changes a
    // sink such as assist_extrabottle.
    static constexpr std::array<std::string_view, 4> names{"Undo", "Hint", "ExtraBottle", "ExtraMoves"};
    return NameOf(names, static_cast<std::int32_t>(type));
}

std::string ToString(AssistPayment payment)
{
    static constexpr std::array<std::string_view, 3> names{"Free", "RewardedAd", "Coins"};
    return NameOf(names, static_cast<std::int32_t>(payment));
}

} // namespace Brimwell::Economy
