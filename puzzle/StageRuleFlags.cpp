/*
 * Turns a set of mechanic flags into readable text by testing the value against a table of single
 * bits.
 */
#include "puzzle/StageRuleFlags.h"

#include <array>
#include <string_view>
#include <utility>

#include "core/Text.h"

namespace Brimwell::Puzzle {

std::string ToString(StageRuleFlags flags) {
    static constexpr std::array<std::pair<StageRuleFlags, std::string_view>, 9> names{{
        {StageRuleFlags::HiddenLayers, "HiddenLayers"},
        {StageRuleFlags::FrozenBottles, "FrozenBottles"},
        {StageRuleFlags::LockedBottles, "LockedBottles"},
        {StageRuleFlags::MoveLimit, "MoveLimit"},
        {StageRuleFlags::ColorCaps, "ColorCaps"},
        {StageRuleFlags::NarrowNecks, "NarrowNecks"},
        {StageRuleFlags::Stones, "Stones"},
        {StageRuleFlags::Bombs, "Bombs"},
        {StageRuleFlags::Tight, "Tight"},
    }};
    const auto bits = static_cast<std::int32_t>(flags);
    if (bits == 0) return "None";
    // 0x1FF is 511, the sum of the nine table values 1 to 256, so a tenth flag needs a wider mask
    // as well as a table entry; without the mask, 512 comes out as a number.
    constexpr std::int32_t known = 0x1FF;
    // Only a cast of a stored number carries unknown bits; naming part of it would hide the rest.
    if ((bits & ~known) != 0) return Text::FromInt(bits);
    std::string text;
    // 72 is 8 + 64 and gives "MoveLimit, Stones".
    for (const auto& [flag, name] : names) {
        if (!HasFlag(flags, flag)) continue;
        if (!text.empty()) text += ", ";
        text += name;
    }
    return text;
}

}  // namespace Brimwell::Puzzle
