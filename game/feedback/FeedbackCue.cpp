/*
 * Names cues by their position in a table and picks the cue for a star by its index. The table
 * must follow the enumeration's order and grow with it: a row put in the middle would shift each
 * name after it, and a member past the end comes out as its number.
 */
#include "game/feedback/FeedbackCue.h"

#include <array>
#include <string_view>

namespace Brimwell::Core {

namespace {

// Indexed by the cue's number.
constexpr std::array<std::string_view, 23> Names{
    "Tap",
    "Select",
    "Pour",
    "CorrectPour",
    "InvalidMove",
    "Undo",
    "Hint",
    "ExtraBottle",
    "StageComplete",
    "Star",
    "Coin",
    "RewardGranted",
    "StarSecond",
    "StarThird",
    "Achievement",
    "Toggle",
    "Reveal",
    "IceCrack",
    "IceBreak",
    "Unlock",
    "BombExplode",
    "BombDefuse",
    "Purchase",
};

}  // namespace

std::string ToString(FeedbackCue cue)
{
    const auto value = static_cast<std::int32_t>(cue);
    // For example, 3 gives "CorrectPour" and 23 gives "23".
    if (value >= 0 && static_cast<std::size_t>(value) < Names.size()) {
        return std::string(Names[static_cast<std::size_t>(value)]);
    }
    return std::to_string(value);
}

namespace FeedbackCues {

FeedbackCue ForStar(int index) noexcept
{
    if (index <= 0) return FeedbackCue::Star;
    if (index == 1) return FeedbackCue::StarSecond;
    return FeedbackCue::StarThird;
}

}  // namespace FeedbackCues

}  // namespace Brimwell::Core
